#!/bin/sh
# Korean text: typed in UTF-8 and stored in code page 949, a character code
# page 949 cannot hold refused by name; values shown in UTF-8.
. "$(dirname "$0")/test_rows.sh"

row 0 '6' hangul find "KODEX 삼성전자" "ㅅㅅㅈ"
row 0 '4' hangul find "대한항공" "항ㄱ"
row 0 '3' hangul find "Samsung" "SUNG"
row 0 '-1' hangul find "삼성" "ㄱ"
"$tool" hangul classify "123A4567" | text_lines | head -n 1 | grep -qx 'eCodeLike (8 bytes)' || fail "classify a code"
"$tool" hangul classify "삼ㅅ" | grep -q "ㅅ	eInitialJamo" || fail "classify a consonant"
row 0 'ㅎㅏㄴㄱㅏ' hangul break "한가"
! "$tool" hangul break "한가" | grep -q ' $' || fail "hangul break leaves a trailing blank"
row 0 'ㄱㅏ ㅎㅏㄴ' hangul break "가한"
row 0 '한국' hangul merge "ㅎㅏㄴㄱㅜㄱ"
row 2 '' hangul
row 2 '' hangul spell "가"
row 2 '' hangul find "only text"
row 2 '' hangul merge a b

# A character code page 949 cannot hold is an error naming it.
for args in "hangul find 가😀 ㄱ" "hangul break 😀" "comma 😀1234" "sd encrypt 😀" "ini get - K 😀"; do
  # shellcheck disable=SC2086
  row 1 '' $args; err "code page 949 has no character '😀' (U+1F600)"
done
row 1 '' comma "$(printf '\377')"; err "$byte_ff_argument"

# ini: names and texts stored in code page 949, shown in UTF-8 (a dump is
# the file's bytes unless --utf8 asks).
"$tool" ini set "$work/k.ini" 계좌 이름 홍길동 || fail "ini set in Korean"
printf '[\260\350\301\302]\r\n\300\314\270\247=\310\253\261\346\265\277\r\n\r\n' | cmp -s - "$work/k.ini" ||
  fail "the INI file is not in code page 949: $(od -c "$work/k.ini")"
row 0 '홍길동' ini get "$work/k.ini" 계좌 이름
bytes row 0 "$(printf '[계좌]\r\n이름=홍길동\r\n\r')" ini dump --utf8 "$work/k.ini"
"$tool" ini dump "$work/k.ini" | cmp -s - "$work/k.ini" || fail "ini dump is not the file's bytes"
row 1 '' ini set "$work/k.ini" 계좌 이름 "😀"; err "U+1F600"
printf '[K]\r\nv=\311\101\r\n' > "$work/bad.ini"
row 0 '\xc9A' ini get "$work/bad.ini" K v

# sd and cc: text in UTF-8 goes through code page 949 (cc: with --utf8).
row 0 '한글 text' sd decrypt "$(text_out sd encrypt '한글 text')"
printf '가격=1000\n' | "$tool" cc write --utf8 "$work/k.dat" || fail "cc write Korean"
row 0 '가격=1000' cc cat --utf8 "$work/k.dat"
row 0 '1000' ini get "$work/k.dat" '' 가격 --encrypted --default none
row 0 '가격 1,234,567원' comma '가격 1234567원'
finish
