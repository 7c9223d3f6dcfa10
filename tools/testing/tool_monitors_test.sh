#!/bin/sh
# The monitors command: without a display, the default layout of one
# primary monitor.
. "$(dirname "$0")/test_rows.sh"
display=${DISPLAY:-}
unset DISPLAY

row 0 'monitor 0: DISPLAY1, primary, 32 bits per pixel
  rectangle: 0,0 - 1920,1080 (1920 x 1080)
  work area: 0,0 - 1920,1080 (1920 x 1080)
virtual desktop: 0,0 - 1920,1080 (1920 x 1080)' monitors
no_err
row 2 '' monitors extra
err "try 'devedu monitors --help'"

row 0 'monitor 0: DISPLAY1, primary, 32 bits per pixel
  rectangle: 0,0 - 1920,1080 (1920 x 1080)
  work area: 0,0 - 1920,1080 (1920 x 1080)
virtual desktop: 0,0 - 1920,1080 (1920 x 1080)' monitors --headless
DISPLAY=no-such-host:97 "$tool" monitors > /dev/null 2>&1
[ $? -eq 1 ] || fail "a display that cannot open is not an error"

# On a display: its monitors, from the display's own description.
if [ -n "$display" ]; then
  DISPLAY="$display" "$tool" monitors > "$work/monitors" 2>&1 || fail "monitors on $display failed"
  grep -q '^monitor 0: .*primary' "$work/monitors" || fail "no primary monitor on $display: $(cat "$work/monitors")"
  [ "$(grep -c '^monitor' "$work/monitors")" -ge 1 ] || fail "no monitor on $display"
fi

finish
