#!/bin/sh
# The ini command of the devedu tool: results, the bytes written and exit
# codes (0 success, 1 failure with the library's message, 2 usage error).
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
expect_exit() { want=$1; shift; "$@" >/dev/null 2>&1; got=$?; [ "$got" -eq "$want" ] || fail "$* exited $got, not $want"; }
crlf() { printf "$1" | sed 's/$/\r/'; }

printf ';h\n[Main]\nname = 1 \n#k\n' > "$work/a.ini"
[ "$("$tool" ini get "$work/a.ini" MAIN "name ")" = "1" ] || fail "ini get folds case, keeps the blank of the name"
[ "$("$tool" ini get "$work/a.ini" Main name --default d)" = "d" ] || fail "ini get default"
[ "$("$tool" ini get "$work/a.ini" Main name)" = "" ] || fail "ini get without default"
crlf ';h\n\n[Main]\n;k\nname =1\n\n' > "$work/expected"
"$tool" ini dump "$work/a.ini" | cmp -s - "$work/expected" || fail "ini dump layout"

"$tool" ini set "$work/a.ini" main "name " "two words" || fail "ini set existing"
"$tool" ini set "$work/a.ini" Other x 5 || fail "ini set new key"
crlf ';h\n\n[Main]\n;k\nname =two words\n\n[Other]\nx=5\n\n' > "$work/expected"
cmp -s "$work/a.ini" "$work/expected" || fail "ini set writes the whole layout"

"$tool" ini set "$work/c.ini" K v 1 --encrypted || fail "ini set creates a container"
[ "$(head -c 21 "$work/c.ini")" = "NewPelmarFile ver 1.0" ] || fail "no container header"
[ "$("$tool" ini get "$work/c.ini" k V --encrypted)" = "1" ] || fail "ini get --encrypted"
crlf '[K]\nv=1\n\n' > "$work/expected"
"$tool" ini dump "$work/c.ini" --encrypted | cmp -s - "$work/expected" || fail "ini dump --encrypted"

: > "$work/empty.ini"
[ -z "$("$tool" ini dump "$work/empty.ini")" ] || fail "an empty file dumps as nothing"
expect_exit 1 "$tool" ini get "$work/missing.ini" K v
"$tool" ini get "$work/missing.ini" K v 2>&1 | grep -q "CTQMemoryIni::open error\[$work/missing.ini\]" || fail "open error message"
expect_exit 1 "$tool" ini get "$work/a.ini" Main name --encrypted
expect_exit 2 "$tool" ini
expect_exit 2 "$tool" ini get "$work/a.ini" Main
expect_exit 2 "$tool" ini frob "$work/a.ini"
expect_exit 2 "$tool" ini dump "$work/a.ini" --default x
echo ok
