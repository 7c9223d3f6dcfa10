#!/bin/sh
# The hangul command of the devedu tool: results and exit codes (0 success,
# 2 usage error). Texts are UTF-8 on the command line.
tool="$1"
fail() { echo "FAIL: $*"; exit 1; }
expect_exit() { want=$1; shift; "$@" >/dev/null 2>&1; got=$?; [ "$got" -eq "$want" ] || fail "$* exited $got, not $want"; }

[ "$("$tool" hangul find "KODEX 삼성전자" "ㅅㅅㅈ")" = "6" ] || fail "find by initials"
[ "$("$tool" hangul find "대한항공" "항ㄱ")" = "4" ] || fail "find a syllable and an initial"
[ "$("$tool" hangul find "Samsung" "SUNG")" = "3" ] || fail "find ignoring case"
[ "$("$tool" hangul find "삼성" "ㄱ")" = "-1" ] || fail "find nothing"
[ "$("$tool" hangul classify "123A4567" | head -n 1)" = "eCodeLike (8 bytes)" ] || fail "classify a code"
"$tool" hangul classify "삼ㅅ" | grep -q "ㅅ	eInitialJamo" || fail "classify a consonant"
[ "$("$tool" hangul break "한가")" = "ㅎㅏㄴㄱㅏ " ] || fail "break"
[ "$("$tool" hangul merge "ㅎㅏㄴㄱㅜㄱ")" = "한국" ] || fail "merge"
expect_exit 2 "$tool" hangul
expect_exit 2 "$tool" hangul spell "가"
expect_exit 2 "$tool" hangul find "only text"
expect_exit 2 "$tool" hangul merge a b
echo ok
