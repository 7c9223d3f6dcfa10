#!/bin/sh
# The cc, sd, checksum and ini commands: results, the bytes written and exit
# codes (0 success, 1 failure with a message, 2 usage error).
. "$(dirname "$0")/test_rows.sh"
crlf() { printf "$1" | sed 's/$/\r/'; }

printf '[Main]\r\nKey=Value\r\n' > "$work/a.ini"
cp "$work/a.ini" "$work/plain"
"$tool" cc encrypt "$work/a.ini" || fail "cc encrypt"
[ "$(head -c 21 "$work/a.ini")" = "NewPelmarFile ver 1.0" ] || fail "no container header"
"$tool" cc cat "$work/a.ini" | cmp -s - "$work/plain" || fail "cc cat"
"$tool" cc decrypt "$work/a.ini" || fail "cc decrypt"
cmp -s "$work/a.ini" "$work/plain" || fail "cc decrypt did not restore the file"
printf 'from stdin' | "$tool" cc write "$work/b" || fail "cc write"
row 0 'from stdin' cc cat "$work/b"
printf '\000\001\377' | "$tool" cc write "$work/binary" || fail "cc write of bytes"
"$tool" cc cat "$work/binary" | od -An -tx1 | grep -q '00 01 ff' || fail "bytes come back as bytes"
row 2 '' cc
row 2 '' cc shred "$work/b"
row 2 '' cc cat "$work/b" --quiet

row 0 '#U2AdYEA$' sd encrypt hello
row 0 'hello' sd decrypt '#U2AdYEA$'
row 2 '' sd rot13 hello

printf 123456789 > "$work/digits"
row 0 cbf43926 checksum crc32 "$work/digits" --standard
row 0 2dfd2d88 checksum crc32 "$work/digits"
row 0 091e01de checksum adler32 "$work/digits" --standard
row 0 091601dd checksum adler32 "$work/digits"
row 2 '' checksum md5 "$work/digits"

printf ';h\n[Main]\nname = 1 \n#k\n' > "$work/a.ini"
row 0 '1' ini get "$work/a.ini" MAIN "name "
row 0 '1' ini get "$work/a.ini" Main "name " --default d
crlf ';h\n\n[Main]\n;k\nname =1\n\n' > "$work/expected"
"$tool" ini dump "$work/a.ini" | cmp -s - "$work/expected" || fail "ini dump layout"
"$tool" ini set "$work/a.ini" main "name " "two words" || fail "ini set existing"
"$tool" ini set "$work/a.ini" Other x 5 || fail "ini set new key"
crlf ';h\n\n[Main]\n;k\nname =two words\n\n[Other]\nx=5\n\n' > "$work/expected"
cmp -s "$work/a.ini" "$work/expected" || fail "ini set writes the whole layout"
"$tool" ini set "$work/c.ini" K v 1 --encrypted || fail "ini set creates a container"
[ "$(head -c 21 "$work/c.ini")" = "NewPelmarFile ver 1.0" ] || fail "no container header"
row 0 '1' ini get "$work/c.ini" k V --encrypted
crlf '[K]\nv=1\n\n' > "$work/expected"
"$tool" ini dump "$work/c.ini" --encrypted | cmp -s - "$work/expected" || fail "ini dump --encrypted"
row 1 '' ini get "$work/a.ini" Main name --encrypted
row 2 '' ini get "$work/a.ini" Main
row 2 '' ini dump "$work/a.ini" --default x
finish
