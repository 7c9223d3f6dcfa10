#!/bin/sh
# Files: "-" and pipes, the checks of ini set, the exit codes of ini get,
# messages that name the user's file and the system's reason, --quiet, and
# checksum in fixed memory.
. "$(dirname "$0")/test_rows.sh"
ini='[Main]
name=1
'
printf '%s' "$ini" > "$work/a.ini"

# "-" is standard input or output; a pipe is read to its end.
rowin 0 '1' "$ini" ini get - Main name
if posix_only "/dev/stdin"; then
  rowin 0 '1' "$ini" ini get /dev/stdin Main name
fi
bytes rowin 0 "$(printf '[Main]\r\nname=1\r\n\r\n[K]\r\nv=2\r\n\r\n')" "$ini" ini set - K v 2
printf 'payload' | "$tool" cc write - > "$work/sealed" || fail "cc write -"
[ "$(head -c 21 "$work/sealed")" = "NewPelmarFile ver 1.0" ] || fail "cc write - wrote no container"
if posix_only "/dev/stdin"; then
  cat "$work/sealed" | "$tool" cc cat /dev/stdin | grep -qx payload || fail "cc cat of a pipe"
fi
"$tool" cc cat - < "$work/sealed" | grep -qx payload || fail "cc cat -"
printf 'payload' | "$tool" cc encrypt - | cmp -s - "$work/sealed" || fail "cc encrypt -"
"$tool" cc decrypt - < "$work/sealed" | grep -qx payload || fail "cc decrypt -"
printf 123456789 | "$tool" checksum crc32 - --standard | text_lines | grep -qx cbf43926 || fail "checksum -"
"$tool" ini set "$work/b.ini" K v -- --encrypted || fail "-- before a TEXT that looks like a flag"
row 0 '--encrypted' ini get "$work/b.ini" K v

# ini get: a missing entry fails unless --default gives it.
row 1 '' ini get "$work/a.ini" Main other; err "$work/a.ini: no entry other in \[Main\]"
row 0 'd' ini get "$work/a.ini" Main other --default d
row 0 'd' ini get "$work/missing.ini" Main name --default d
row 1 '' ini get "$work/missing.ini" Main name; err "$work/missing.ini: No such file or directory"
: > "$work/empty.ini"
row 1 '' ini get "$work/empty.ini" Main name; err 'the file is empty, no entry name in \[Main\]'
printf '' | "$tool" cc write "$work/empty.dat"
row 1 '' ini get "$work/empty.dat" Main name --encrypted; err 'the container is empty'
row 0 '' ini dump "$work/empty.ini"
row 1 '' ini get "$work" Main name; err "$work: Is a directory"

# ini set refuses what it must not rewrite, and fields that would add lines.
"$tool" ini set "$work/c.ini" K v 1 --encrypted || fail "ini set --encrypted"
cp "$work/c.ini" "$work/c.before"
row 1 '' ini set "$work/c.ini" K v 2; err 'is enciphered; add --encrypted'
row 1 '' ini get "$work/c.ini" K v; err 'is enciphered; add --encrypted'
cmp -s "$work/c.ini" "$work/c.before" || fail "an enciphered file was changed without --encrypted"
row 1 '' ini set "$work/a.ini" K v 1 --encrypted; err 'not a secure container'
printf 'just some prose\n' > "$work/prose.txt"
row 1 '' ini set "$work/prose.txt" K v 1; err 'is not an INI file; it was not changed'
[ "$(cat "$work/prose.txt")" = 'just some prose' ] || fail "a file that is not INI was changed"
nl='
'
row 2 '' ini set "$work/a.ini" Main name "x${nl}[Admin]${nl}root=1"; err 'TEXT may not hold a line break'
row 2 '' ini set "$work/a.ini" "Main]${nl}[X" name 1; err 'KEY may not hold a line break'
row 2 '' ini set "$work/a.ini" Main "a=b" 1; err "VALUE may not hold '='"
row 2 '' ini set "$work/a.ini" Main "a$(printf '\r')" 1; err 'VALUE may not hold a line break'
printf '%s' "$ini" | cmp -s - "$work/a.ini" || fail "a refused ini set changed the file"

# Messages name the user's file and the system's reason.
row 1 '' cc cat "$work/missing"; err "$work/missing: No such file or directory"
row 1 '' cc cat "$work/empty.ini"; err 'the file is empty, not a secure container'
row 0 '' cc cat "$work/empty.dat"
row 1 '' cc cat "$work/a.ini"; err 'not a secure container'
rowin 1 '' 'x' cc write "$work/no/such/folder/x"; err "$work/no/such/folder/x: ${no_path_text%.}"
row 1 '' ini set "$work/no/such/folder/x.ini" K v 1; err "$work/no/such/folder/x.ini: ${no_path_text%.}"
row 1 '' checksum crc32 "$work"; err "$work: Is a directory"
row 1 '' cc encrypt "$work/missing"; err "$work/missing: No such file or directory"
grep -q 'CTQ\|basic_\|devedu-' "$work/stderr" && fail "a message names internals: $(cat "$work/stderr")"
cp "$work/a.ini" "$work/plain.ini"
row 1 '' cc decrypt "$work/plain.ini" --quiet; no_err
"$tool" cc encrypt "$work/plain.ini"
row 1 '' cc encrypt "$work/plain.ini" --quiet; no_err
row 1 '' cc encrypt "$work/plain.ini"; err "Already encrypted \[$work/plain.ini\]"

# checksum streams: a 3 GiB file under a 400 MB address-space limit. The
# address sanitizer reserves terabytes of shadow memory, so its build runs
# without the limit (DEVEDU_NO_ADDRESS_LIMIT); wine cannot start under one.
if posix_only "an address-space limit (ulimit -v)"; then
  truncate -s 3G "$work/big" || fail "no sparse file"
  limit="ulimit -v 400000"
  [ -z "${DEVEDU_NO_ADDRESS_LIMIT:-}" ] || limit=":"
  got=$($limit && "$tool" checksum crc32 "$work/big" --standard) || fail "checksum of 3 GiB"
  [ "$got" = 480bbe37 ] || fail "CRC-32 of 3 GiB of zeros is $got"
  rm -f "$work/big"
fi
finish
