#!/bin/sh
# The tool's conventions: exit codes, help, "--", usage errors, the version
# and checked writes to standard output.
. "$(dirname "$0")/test_rows.sh"

row 2 '' ; err "no command given; try 'devedu --help'"
row 2 '' no-such-command; err "unknown command no-such-command; try 'devedu --help'"
row 2 '' demo extra; err "devedu: demo: too many arguments; try 'devedu demo --help'"
row 2 '' ini; err "missing the verb (dump, get, set); try 'devedu ini --help'"
row 2 '' ini frob x; err "unknown verb frob"
row 2 '' sd encrypt -abc; err "unknown option -abc; try 'devedu sd --help'"
[ "$(wc -l < "$work/stderr")" -eq 1 ] || fail "a usage error is one line"
row 2 '' round 1 --json --bogus; err "unknown option --bogus"

# "--" ends the options: what follows is text, even "--help".
encrypted=$(text_out sd encrypt -- -abc)
row 0 '-abc' sd decrypt "$encrypted"
row 0 "$(text_out sd encrypt -- --help)" sd encrypt -- --help
row 0 '-1' round -- -1.5

# Help: the tool's and every command's, within 80 columns, commands sorted.
"$tool" --help > "$work/help" || fail "--help"
sed -n '/^commands:/,$p' "$work/help" | grep '^  [a-z]' | awk '{print $1}' > "$work/names"
sort -c "$work/names" || fail "commands are not sorted"
[ -s "$work/names" ] || fail "no commands in the help"
for command in $(cat "$work/names"); do
  "$tool" "$command" --help > "$work/usage" || fail "$command --help exits nonzero"
  grep -q "^usage: devedu $command" "$work/usage" || fail "$command --help shows no usage"
  cat "$work/usage" >> "$work/help"
done
check_width "$work/help" 80
row 0 "$(text_out ini --help)" ini get --help

# The version is the project's and the library's.
row 0 "devedu ${2:-0.1.0}" --version

# Writes to standard output are checked.
if posix_only "/dev/full"; then
  for args in "--help" "ini --help" "round 1" "demo"; do
    # shellcheck disable=SC2086
    "$tool" $args > /dev/full 2> "$work/stderr"; got=$?
    [ "$got" -eq 1 ] || fail "devedu $args > /dev/full exited $got, not 1"
    grep -q "standard output: No space left on device" "$work/stderr" || fail "devedu $args > /dev/full: no message"
  done
  printf 'x' | "$tool" cc write "$work/c" && "$tool" cc cat "$work/c" > /dev/full 2> "$work/stderr"
  [ $? -eq 1 ] && grep -q 'No space left' "$work/stderr" || fail "cc cat > /dev/full"
fi
finish
