#!/bin/sh
# Bytes are carried, not guessed at: payloads and documents pass byte for
# byte unless --utf8 asks; short values printed from files come out in
# UTF-8 with bytes that are no character shown as \xhh (--bytes: as
# stored); an endless input stops at the 256 MiB a command holds.
. "$(dirname "$0")/test_rows.sh"
hex() { od -An -tx1 | tr -d ' \n'; }

# cc write then cc cat gives back the input, whatever it is: UTF-8 Korean
# text, UTF-8 with no code page 949 form, code page 949 text, binary, and
# every byte value; from a file and through pipes.
i=0
while [ $i -lt 256 ]; do printf "\\$(printf '%03o' $i)"; i=$((i + 1)); done > "$work/all"
for payload in '가격=1000\n' '\360\237\230\200' '\260\241\260\335' '\352\260\200\000\377' \
  '\311\101' ''; do
  printf "$payload" > "$work/in"
  "$tool" cc write "$work/c" < "$work/in" || fail "cc write of $payload"
  "$tool" cc cat "$work/c" | cmp -s - "$work/in" || fail "cc cat of $payload gave $("$tool" cc cat "$work/c" | hex)"
  "$tool" cc write - < "$work/in" | "$tool" cc cat - | cmp -s - "$work/in" ||
    fail "cc write - | cc cat - of $payload"
done
"$tool" cc write "$work/c" < "$work/all" && "$tool" cc cat "$work/c" | cmp -s - "$work/all" ||
  fail "every byte value through cc write and cc cat"
if posix_only "/dev/stdin"; then
  cat "$work/all" | "$tool" cc write - | cat | "$tool" cc cat /dev/stdin | cmp -s - "$work/all" ||
    fail "every byte value through pipes"
fi

if posix_only "/dev/stdout, /proc/self/fd/1, /dev/stderr, FIFOs, /dev/full"; then
  # An output FILE that is no regular file takes the bytes "-" gives, in
  # place: /dev/stdout into a pipe or a file, /proc/self/fd/1, /dev/stderr,
  # a FIFO; a device that refuses them is a failure naming it. Nothing else
  # is printed into an output that is standard output.
  skin="$(dirname "$0")/../samples/skins/button.bmp"
  printf '\000\377\r\n\352\260\200' > "$work/payload"
  mkfifo "$work/fifo"
  for command in 'ninepatch render "$skin" "$out" --size 20x20' 'cc write -- "$out"'; do
    out=-
    eval "\"\$tool\" $command" < "$work/payload" > "$work/want" || fail "$command to -"
    for way in pipe file proc stderr fifo; do
      rm -f "$work/got"
      case $way in
        pipe) out=/dev/stdout
          { eval "\"\$tool\" $command" < "$work/payload" 2> "$work/stderr"; echo $? > "$work/rc"; } |
            cat > "$work/got" ;;
        file) out=/dev/stdout; eval "\"\$tool\" $command" < "$work/payload" > "$work/got" 2> "$work/stderr"
          echo $? > "$work/rc" ;;
        proc) out=/proc/self/fd/1
          { eval "\"\$tool\" $command" < "$work/payload" 2> "$work/stderr"; echo $? > "$work/rc"; } |
            cat > "$work/got" ;;
        stderr) out=/dev/stderr
          { eval "\"\$tool\" $command" < "$work/payload" 2>&1 > /dev/null; echo $? > "$work/rc"; } |
            cat > "$work/got" ;;
        fifo) out="$work/fifo"; timeout 20 cat "$work/fifo" > "$work/got" &
          eval "timeout 20 \"\$tool\" $command" < "$work/payload" > /dev/null 2> "$work/stderr"
          echo $? > "$work/rc"; wait ;;
      esac
      [ "$(cat "$work/rc")" = 0 ] || fail "$command to $out ($way): exit $(cat "$work/rc") $(cat "$work/stderr")"
      cmp -s "$work/got" "$work/want" || fail "$command to $out ($way) wrote other bytes than to -"
    done
    out=/dev/full
    eval "\"\$tool\" $command" < "$work/payload" 2> "$work/stderr"; got=$?
    [ "$got" -eq 1 ] && grep -q '/dev/full: No space left on device' "$work/stderr" ||
      fail "$command to /dev/full: exit $got, $(cat "$work/stderr")"
  done
fi

# cc encrypt, cc decrypt and ini set change a regular file in place, or
# - to standard output; an empty file (for cc), and a pipe, FIFO or device, which cannot be given
# back in place, are failures that say why.
if posix_only "FIFOs, /dev/stdin, /dev/null"; then
  : > "$work/empty"
  for case in "encrypt|$work/empty|$work/empty: the file is empty; an empty file is not enciphered" \
    "decrypt|$work/empty|$work/empty: the file is empty, not a secure container" \
    "encrypt|-|standard input: the file is empty; an empty file is not enciphered" \
    "decrypt|-|standard input: the file is empty, not a secure container" \
    "encrypt|$work/fifo|$work/fifo: not a regular file, so it cannot be changed in place" \
    "decrypt|/dev/stdin|/dev/stdin: not a regular file, so it cannot be changed in place" \
    "encrypt|/dev/null|/dev/null: not a regular file, so it cannot be changed in place"; do
    verb=${case%%|*}; rest=${case#*|}; file=${rest%%|*}; want=${rest#*|}
    timeout 20 "$tool" cc "$verb" "$file" < /dev/null > "$work/out" 2> "$work/stderr"; got=$?
    [ "$got" -eq 1 ] && grep -qF "$want" "$work/stderr" && [ ! -s "$work/out" ] ||
      fail "cc $verb $file: exit $got, '$(cat "$work/stderr")', not '$want'"
  done
  [ ! -s "$work/empty" ] || fail "a refused cc encrypt changed the empty file"
  for file in "$work/fifo" /dev/stdin /dev/null; do
    for encrypted in '' --encrypted; do
      # shellcheck disable=SC2086
      timeout 20 "$tool" ini set $encrypted "$file" K v 1 < /dev/null > "$work/out" 2> "$work/stderr"; got=$?
      [ "$got" -eq 1 ] && grep -qF "$file: not a regular file, so it cannot be changed in place" \
        "$work/stderr" || fail "ini set $encrypted $file: exit $got, '$(cat "$work/stderr")'"
    done
  done
fi

# --utf8: typed text stored in code page 949, and shown back in UTF-8.
printf '가격' | "$tool" cc write --utf8 "$work/k" || fail "cc write --utf8"
[ "$("$tool" cc cat "$work/k" | hex)" = b0a1b0dd ] || fail "cc write --utf8 stored $("$tool" cc cat "$work/k" | hex)"
row 0 '가격' cc cat --utf8 "$work/k"
printf '\260\241\377' | "$tool" cc write "$work/k2"
row 0 '가\xff' cc cat --utf8 "$work/k2"
rowin 1 '' '😀' cc write --utf8 "$work/k3"
err "standard input: code page 949 has no character '😀' (U+1F600)"
[ ! -e "$work/k3" ] || fail "a refused cc write --utf8 left a file"
rowin 1 '' "$(printf 'a\377')" cc write --utf8 "$work/k3"
err 'standard input is not UTF-8 text: byte 0xff at offset 1'

# ini dump: the document as the library writes it, whatever its values
# hold; --utf8 shows it in UTF-8 and never refuses.
printf '[K]\r\nv=\311\101\r\nw=\352\260\200\r\nx=\260\241\r\n\r\n' > "$work/bytes.ini"
"$tool" ini dump "$work/bytes.ini" > "$work/dumped" || fail "ini dump of bytes outside code page 949"
cmp -s "$work/dumped" "$work/bytes.ini" || fail "ini dump changed the bytes: $(hex < "$work/dumped")"
"$tool" cc write "$work/bytes.dat" < "$work/bytes.ini"
"$tool" ini dump --encrypted "$work/bytes.dat" | cmp -s - "$work/bytes.ini" || fail "ini dump --encrypted"
bytes row 0 "$(printf '[K]\r\nv=\\xc9A\r\nw=媛\\x80\r\nx=가\r\n\r')" ini dump --utf8 "$work/bytes.ini"
no_err

# ini get and sd decrypt: short values in UTF-8, \xhh for the rest;
# --bytes as stored (and --default then in code page 949 like the file).
row 0 '\xc9A' ini get "$work/bytes.ini" K v
row 0 '가' ini get "$work/bytes.ini" K x
[ "$("$tool" ini get --bytes "$work/bytes.ini" K v | hex)" = c941$nl_hex ] || fail "ini get --bytes"
[ "$("$tool" ini get --bytes "$work/bytes.ini" K x | hex)" = b0a1$nl_hex ] || fail "ini get --bytes of Korean"
[ "$("$tool" ini get --bytes "$work/bytes.ini" K y --default 가 | hex)" = b0a1$nl_hex ] ||
  fail "ini get --bytes --default"
row 0 '가' ini get "$work/bytes.ini" K y --default 가
row 0 '\xf49\x82' sd decrypt '#zzzz'
[ "$("$tool" sd decrypt --bytes '#zzzz' | hex)" = f43982$nl_hex ] || fail "sd decrypt --bytes"
row 0 '한글' sd decrypt "$(text_out sd encrypt 한글)"
[ "$("$tool" sd decrypt --bytes "$(text_out sd encrypt 한글)" | hex)" = c7d1b1db$nl_hex ] ||
  fail "sd decrypt --bytes of Korean"

# An input that never ends stops at 256 MiB with a message naming it.
if posix_only "/dev/zero and endless pipes"; then
  yes | timeout 60 "$tool" cc write "$work/endless" 2> "$work/stderr"
  [ $? -eq 1 ] || fail "cc write of an endless pipe did not exit 1"
  grep -q 'standard input: larger than 256 MiB' "$work/stderr" || fail "endless pipe: $(cat "$work/stderr")"
  [ ! -e "$work/endless" ] || fail "cc write of an endless pipe left a file"
  for args in "ini get /dev/zero K v" "ini dump /dev/zero" "cc cat /dev/zero" "read /dev/zero"; do
    # shellcheck disable=SC2086
    timeout 60 "$tool" $args > /dev/null 2> "$work/stderr"; got=$?
    [ "$got" -eq 1 ] || fail "devedu $args exited $got, not 1"
    grep -q '/dev/zero: larger than 256 MiB' "$work/stderr" || fail "devedu $args: $(cat "$work/stderr")"
  done
fi
finish
