#!/bin/sh
# The proc, read, psm and crash-report commands: results and exit codes
# (0 success, 1 failure with a message, 2 usage error).
. "$(dirname "$0")/test_rows.sh"

# proc: this tool's own process is found by its executable's name in any
# case; a child it owns is ended by id and by name.
"$tool" proc find DEVEDU > "$work/ids" || fail "proc find DEVEDU"
[ -s "$work/ids" ] && ! grep -qv '^[0-9][0-9]*$' "$work/ids" || fail "proc find prints ids: $(cat "$work/ids")"
row 1 '' proc find devedu.exe
err 'no process named devedu.exe'
row 2 '' proc find
row 2 '' proc stop 1
err "try 'devedu proc --help'"
sleep 30 & child=$!
row 0 '' proc kill "$child"
wait "$child"; [ $? -eq 137 ] || fail "proc kill PID did not end the child with SIGKILL"
row 1 '' proc kill 4000000000
err 'no process with id'
cp "$(command -v sleep)" "$work/devedu-sleeper"
"$work/devedu-sleeper" 30 & child=$!
sleep 0.2
row 0 '' proc kill devedu-sleeper
wait "$child"; [ $? -eq 137 ] || fail "proc kill NAME did not end the child"
row 1 '' proc kill devedu-sleeper
err 'no process named devedu-sleeper'

# read: size, status and error text, also from standard input.
printf 'code,price\n' > "$work/quotes"
row 0 'size:   11
status: 11
error:  ' read "$work/quotes"
rowin 0 'size:   3
status: 3
error:  ' abc read -
: > "$work/empty"
row 1 'size:   0
status: 0
error:  data empty' read "$work/empty" --tries 3
err "empty: data empty"
row 1 'size:   0
status: -1
error:  open error(2:No such file or directory)' read "$work/missing" --tries 2 --pause 1 --thread
err "missing: open error(2:No such file or directory)"
row 2 '' read "$work/quotes" --tries -1
row 2 '' read

# psm demo: every collected line reaches the day's file.
"$tool" psm demo "$work" > "$work/psm" || fail "psm demo"
[ "$(grep -c 'TQPSM_' "$work/psm")" -ge 1 ] || fail "psm demo names the file"
ls "$work"/TQPSM_*.log >/dev/null 2>&1 || fail "psm demo left no daily file"
row 1 '' psm demo "$work/no/such/folder"
row 2 '' psm demo

# crash-report demo: three faults, each reported with this project's frames.
"$tool" crash-report demo > "$work/crash" || fail "crash-report demo"
[ "$(grep -c '^Exception: ' "$work/crash")" -eq 3 ] || fail "three reports"
grep -q 'EXCEPTION_ACCESS_VIOLATION' "$work/crash" || fail "null write reported"
grep -q 'EXCEPTION_INT_DIVIDE_BY_ZERO' "$work/crash" || fail "divide by zero reported"
grep -q 'crash_report_command.cc' "$work/crash" || fail "source file of the faulting code"
row 2 '' crash-report demo extra
finish
