#!/bin/sh
# The proc, read, psm and crash-report commands: results and exit codes
# (0 success, 1 failure with a message, 2 usage error).
. "$(dirname "$0")/test_rows.sh"

# proc: this tool's own process is found by its executable's name in any
# case; a child it owns is ended by id and by name.
shouted=$(printf '%s' "$tool_process" | tr '[:lower:]' '[:upper:]')
"$tool" proc find "$shouted" > "$work/ids" || fail "proc find $shouted"
as_text "$work/ids"
[ -s "$work/ids" ] && ! grep -qv '^[0-9][0-9]*$' "$work/ids" || fail "proc find prints ids: $(cat "$work/ids")"
row 1 '' proc find "$not_tool_process"
err "no process named $not_tool_process"
row 2 '' proc find
row 2 '' proc stop 1
err "try 'devedu proc --help'"
if posix_only "signals, process ids up to 2^22, setpriv and /proc"; then
  sleep 30 & child=$!
  row 0 '' proc kill "$child"
  wait "$child"; [ $? -eq 137 ] || fail "proc kill PID did not end the child with SIGKILL"
  # The ended child is gone: the system's reason, exit 1.
  row 1 '' proc kill "$child"
  err "process $child: No such process"
  # Ids outside the system's range (1 to 2^22) are usage errors, never cut
  # to 32 bits or taken as process groups.
  for id in 4294969178 4000000000 4194305 0 -1 -4294967295; do
    row 2 '' proc kill -- "$id"
    err "process id must lie between 1 and 4194304, not $id"
  done
  row 1 '' proc kill 4194304
  err 'process 4194304: No such process'
  cp "$(command -v sleep)" "$work/devedu-sleeper"
  "$work/devedu-sleeper" 30 & child=$!
  sleep 0.2
  row 0 "$child" proc kill devedu-sleeper
  wait "$child"; [ $? -eq 137 ] || fail "proc kill NAME did not end the child"
  row 1 '' proc kill devedu-sleeper
  err 'no process named devedu-sleeper'

  # A kill the system refuses: a user without rights against root's
  # processes. By id it fails with the reason; by name it passes over the
  # process it may not signal and ends the one it may.
  nobody() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  if [ "$(id -u)" -eq 0 ] && command -v setpriv > /dev/null && nobody true 2> /dev/null; then
    shared=$(mktemp -d)
    chmod 755 "$shared"
    cp "$(command -v sleep)" "$shared/devedu-sleeper2"
    "$shared/devedu-sleeper2" 30 & root_child=$!
    setpriv --reuid=65534 --regid=65534 --clear-groups "$shared/devedu-sleeper2" 30 &
    nobody_child=$!
    sleep 0.2
    nobody "$tool" proc kill "$root_child" > "$work/out" 2> "$work/stderr"; got=$?
    [ "$got" -eq 1 ] || fail "a refused kill exited $got, not 1"
    grep -q "process $root_child: Operation not permitted" "$work/stderr" ||
      fail "a refused kill: $(cat "$work/stderr")"
    nobody "$tool" proc kill devedu-sleeper2 > "$work/out" 2> "$work/stderr" ||
      fail "proc kill NAME as nobody: $(cat "$work/stderr")"
    [ "$(cat "$work/out")" = "$nobody_child" ] || fail "proc kill NAME ended $(cat "$work/out"), not $nobody_child"
    wait "$nobody_child"; [ $? -eq 137 ] || fail "proc kill NAME did not end the process it may signal"
    nobody "$tool" proc kill devedu-sleeper2 > /dev/null 2> "$work/stderr"; got=$?
    [ "$got" -eq 1 ] && grep -q 'process devedu-sleeper2: Operation not permitted' "$work/stderr" ||
      fail "proc kill NAME with none it may signal exited $got: $(cat "$work/stderr")"
    kill -0 "$root_child" || fail "root's process was ended by an unprivileged kill"
    kill "$root_child"; wait "$root_child"
    rm -rf "$shared"
  else
    echo "skipped the refused kill: it needs root and setpriv to run the tool as another user"
  fi

  # A process list that cannot be read is a failure with the reason, never
  # "no process named NAME": /proc hidden by a folder the caller may not
  # read, and by an empty one (which lists not even the tool itself). A
  # sanitizer's runtime reads /proc itself and misjudges the stack without
  # it, so a sanitized tool skips these cases.
  sanitized=$(ldd "$tool" 2> /dev/null | grep -E 'lib(a|t|ub)san' || true)
  if [ -n "$sanitized" ]; then
    echo "skipped the unreadable process list: the tool is built with a sanitizer, which needs /proc"
  elif [ "$(id -u)" -eq 0 ] && command -v unshare > /dev/null && command -v setpriv > /dev/null &&
     unshare -m true 2> /dev/null; then
    for proc in 'mode=000 unreadable' 'mode=755 empty'; do
      for verb in find kill; do
        unshare -m sh -c 'mount -t tmpfs -o "$1" none /proc &&
          exec setpriv --reuid=65534 --regid=65534 --clear-groups "$2" proc "$3" sh' \
          - "${proc% *}" "$tool" "$verb" > "$work/out" 2> "$work/stderr"; got=$?
        case ${proc#* } in
          unreadable) reason='the process list: Permission denied' ;;
          empty) reason="the process list: cannot be read (it does not hold the tool's own process)" ;;
        esac
        [ "$got" -eq 1 ] && grep -qF "$reason" "$work/stderr" ||
          fail "proc $verb with an ${proc#* } process list: exit $got, $(cat "$work/stderr")"
      done
    done
  else
    echo "skipped the unreadable process list: it needs root, unshare and setpriv to hide /proc"
  fi
fi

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
row 1 "size:   0
status: -1
error:  open error(2:$no_file_text)" read "$work/missing" --tries 2 --pause 1 --thread
err "missing: open error(2:$no_file_text)"
row 2 '' read "$work/quotes" --tries -1
row 2 '' read

# psm demo: every collected line reaches the day's file, in a new folder
# inside DIR; the user's logs beside it are neither pruned nor appended to.
mkdir "$work/logs"
today=$(date +%Y%m%d)
for day in 01 02 03 04 05 06 07 08 09 10 11 12; do
  echo "old log $day" > "$work/logs/TQPSM_200001$day.log"
done
echo "today's own lines" > "$work/logs/TQPSM_$today.log"
mkdir "$work/before"
cp -p "$work/logs/"* "$work/before/"
"$tool" psm demo "$work/logs" > "$work/psm" || fail "psm demo"
as_text "$work/psm"
folder=$(sed -n 's/^work folder: //p' "$work/psm")
case "$folder" in "$work/logs/"?*) ;; *) fail "psm demo names no work folder inside DIR: $(head -n 2 "$work/psm")" ;; esac
[ -f "$folder/TQPSM_$today.log" ] || fail "psm demo left no daily file in its folder"
grep -q "^$folder/TQPSM_$today.log:" "$work/psm" || fail "psm demo names the file"
[ "$(grep -c 'thread [123]: line [1-5] of 5' "$folder/TQPSM_$today.log")" -eq 15 ] || fail "collected lines"
[ "$(ls "$work/logs" | grep -c '^TQPSM_')" -eq 13 ] || fail "psm demo pruned DIR: $(ls "$work/logs")"
for file in "$work/before/"*; do
  cmp -s "$file" "$work/logs/${file##*/}" || fail "psm demo changed ${file##*/}"
done
row 1 '' psm demo "$work/no/such/folder"
err "$work/no/such/folder: No such file or directory"
row 2 '' psm demo

# crash-report demo: three faults, each reported with this project's frames.
"$tool" crash-report demo > "$work/crash" || fail "crash-report demo"
as_text "$work/crash"
[ "$(grep -c '^Exception: ' "$work/crash")" -eq 3 ] || fail "three reports"
grep -q 'EXCEPTION_ACCESS_VIOLATION' "$work/crash" || fail "null write reported"
grep -q 'EXCEPTION_INT_DIVIDE_BY_ZERO' "$work/crash" || fail "divide by zero reported"
grep -q 'crash_report_command.cc' "$work/crash" || fail "source file of the faulting code"
row 2 '' crash-report demo extra
finish
