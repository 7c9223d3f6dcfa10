#!/bin/sh
# automation demo: the stock quote object's name read and written, every
# property read as text, and methods fired, one raising an automation error.
. "$(dirname "$0")/test_rows.sh"

row 0 'Name (TQ_UT_Safe_GetName, TQ_UT_Safe_SetName)
  TQ_UT_Safe_GetName -> 1  "삼성전자"
  TQ_UT_Safe_SetName "삼성전자우" -> 1
  TQ_UT_Safe_GetName -> 1  "삼성전자우"

Properties as text (TQ_UT_Safe_GetProp)
  Name      1  "삼성전자우"
  Price     1  "71500.000000"   (double)
  Volume    1  "1234567"   (32-bit integer)
  Change    1  "-500"   (16-bit integer)
  Rate      1  "-0.690000"   (single, widened to double)
  Halted    0  ""   (boolean: no text form, the text stays as it was)
  Dividend  0  ""   (no such property)

Methods (TQ_UT_Safe_FireMethod)
  Amount(10) -> 1  result 715000.000000
  Order(10) -> 1  message box: 주문 가능 시간이 아닙니다.
  Cancel(10) -> 0  (no such method)' automation demo
no_err
"$tool" automation demo > "$work/demo"
check_width "$work/demo" 80
row 2 '' automation demo extra
err "try 'devedu automation --help'"
row 2 '' automation
row 2 '' automation call Name
finish
