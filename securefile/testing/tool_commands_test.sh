#!/bin/sh
# The cc, sd and checksum commands of the devedu tool: results and exit codes
# (0 success, 1 failure with the library's message, 2 usage error).
tool="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
expect_exit() { want=$1; shift; "$@" >/dev/null 2>&1; got=$?; [ "$got" -eq "$want" ] || fail "$* exited $got, not $want"; }

printf '[Main]\r\nKey=Value\r\n' > "$work/a.ini"
cp "$work/a.ini" "$work/plain"
"$tool" cc encrypt "$work/a.ini" || fail "cc encrypt"
[ "$(head -c 21 "$work/a.ini")" = "NewPelmarFile ver 1.0" ] || fail "no container header"
"$tool" cc cat "$work/a.ini" | cmp -s - "$work/plain" || fail "cc cat"
expect_exit 1 "$tool" cc encrypt "$work/a.ini"
"$tool" cc encrypt "$work/a.ini" 2>&1 | grep -q "Already encrypted \[$work/a.ini\]" || fail "message of cc encrypt"
"$tool" cc decrypt "$work/a.ini" || fail "cc decrypt"
cmp -s "$work/a.ini" "$work/plain" || fail "cc decrypt did not restore the file"
expect_exit 1 "$tool" cc decrypt "$work/a.ini" --quiet
expect_exit 1 "$tool" cc cat "$work/missing"
printf 'from stdin' | "$tool" cc write "$work/b" || fail "cc write"
[ "$("$tool" cc cat "$work/b")" = "from stdin" ] || fail "cc write then cat"
expect_exit 2 "$tool" cc
expect_exit 2 "$tool" cc shred "$work/b"
expect_exit 2 "$tool" cc cat "$work/b" --quiet

[ "$("$tool" sd encrypt hello)" = '#U2AdYEA$' ] || fail "sd encrypt"
[ "$("$tool" sd decrypt '#U2AdYEA$')" = "hello" ] || fail "sd decrypt"
expect_exit 2 "$tool" sd rot13 hello

printf 123456789 > "$work/digits"
[ "$("$tool" checksum crc32 "$work/digits" --standard)" = "cbf43926" ] || fail "published CRC-32"
[ "$("$tool" checksum crc32 "$work/digits")" = "2dfd2d88" ] || fail "container CRC-32"
[ "$("$tool" checksum adler32 "$work/digits" --standard)" = "091e01de" ] || fail "published Adler-32"
[ "$("$tool" checksum adler32 "$work/digits")" = "091601dd" ] || fail "container Adler-32"
expect_exit 1 "$tool" checksum crc32 "$work/missing"
expect_exit 2 "$tool" checksum md5 "$work/digits"
echo ok
