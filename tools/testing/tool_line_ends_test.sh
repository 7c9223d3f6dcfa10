#!/bin/sh
# Line ends: the tool's own text lines end in LF, and in CR LF on Windows,
# on standard output and error alike; file contents pass byte for byte
# whatever line ends they hold, the library's documents with the CR LF it
# writes.
. "$(dirname "$0")/test_rows.sh"
nl='\n'
$windows && nl='\r\n'
hex() { od -An -tx1 | tr -d ' \n'; }
# exact EXIT 'EXPECTED BYTES (printf format)' 'INPUT (printf format)' ARGS...
exact() {
  want_exit=$1; want=$(printf "$2" | hex); shift 2
  printf "$1" > "$work/in"; shift
  "$tool" "$@" < "$work/in" > "$work/out" 2> "$work/err"; got=$?
  [ "$got" -eq "$want_exit" ] || fail "devedu $*: exit $got, not $want_exit ($(cat "$work/err"))"
  [ "$(hex < "$work/out")" = "$want" ] || fail "devedu $*: wrote $(hex < "$work/out"), not $want"
}
printf '[Main]\nname=1\n' > "$work/a.ini"
exact 0 "devedu ${2:-0.1.0}$nl" '' --version
exact 0 "1$nl" '' ini get "$work/a.ini" Main name
exact 0 "1$nl" '[Main]\r\nname=1\r\n' ini get - Main name
# Documents and payloads: the bytes as they are, LF, CR LF and lone CR.
exact 0 '[Main]\r\nname=1\r\n\r\n' '' ini dump "$work/a.ini"
exact 0 '[Main]\r\nname=1\r\n\r\n[K]\r\nv=2\r\n\r\n' '[Main]\nname=1\n' ini set - K v 2
printf 'a\nb\r\nc\r' > "$work/payload"
"$tool" cc write "$work/c" < "$work/payload" || fail "cc write of a payload with line ends"
"$tool" cc cat "$work/c" | cmp -s - "$work/payload" || fail "cc cat changed the payload's line ends"
"$tool" cc write - < "$work/payload" | "$tool" cc cat - | cmp -s - "$work/payload" ||
  fail "cc write - | cc cat - changed the payload's line ends"
# A message on standard error is one line of the tool's text.
"$tool" ini get 2> "$work/err"
end=$(tail -c 2 "$work/err" | hex)
if $windows; then [ "$end" = 0d0a ]; else [ "${end#??}" = 0a ] && [ "$end" != 0d0a ]; fi ||
  fail "a usage error's line ends in the bytes $end"
finish
