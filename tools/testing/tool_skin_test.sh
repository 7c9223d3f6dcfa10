#!/bin/sh
# The skin command: a sample skin shown as a layered window, composed off
# the display with --out, and on the display when one is set.
. "$(dirname "$0")/test_rows.sh"
skins="$(dirname "$0")/../samples/skins"
display=${DISPLAY:-}
unset DISPLAY

# The PNG's header chunk: width, height, 8 bits, RGBA.
png_size() { od -A n -t x1 -j 16 -N 10 "$1" | tr -d ' \n'; }

row 0 "$work/panel.png: 200 x 100" skin show "$skins/panel.png" --size 200x100 --out "$work/panel.png"
no_err
[ "$(png_size "$work/panel.png")" = "000000c8000000640806" ] || fail "panel.png is $(png_size "$work/panel.png")"
row 0 "$work/button.png: 320 x 200" skin show --mode 1 --out "$work/button.png" -- "$skins/button.bmp"
# "-" writes the PNG to standard output.
"$tool" skin show "$skins/panel.png" --size 40x30 --out - > "$work/out.png" || fail "--out - failed"
[ "$(png_size "$work/out.png")" = "000000280000001e0806" ] || fail "--out - wrote $(png_size "$work/out.png")"
row 2 '' skin show "$skins/panel.png"
err 'without a display, skin show needs --out OUT.png'
row 2 '' skin show "$skins/panel.png" --mode 5 --out "$work/x.png"
err '\-\-mode must be 1, 2, 3 or 4, not 5'
row 2 '' skin show "$skins/panel.png" --size 0x5 --out "$work/x.png"
row 2 '' skin show
printf 'not an image' > "$work/text.png"
row 1 '' skin show "$work/text.png" --out "$work/x.png"
err 'text.png: not a PNG or BMP image'
row 1 '' skin show "$work/missing.png" --out "$work/x.png"
row 1 '' skin show "$skins/panel.png" --out "$work/no/such/x.png"
err 'x.png: No such file or directory'

# On a display: shown for a second, with its picture written as well.
if [ -n "$display" ]; then
  export DISPLAY="$display"
  row 0 "$skins/panel.png: shown 120 x 80 in mode 4 for 1 s
$work/shown.png: 120 x 80" skin show "$skins/panel.png" --size 120x80 --mode 4 --seconds 1 --out "$work/shown.png"
  no_err
  unset DISPLAY
fi

# A display that goes away while the skin is shown: exit 1 with a message,
# not a silent 0. A private X server is started and ended for it.
waitfor() {  # waits up to 10 s for file $1 to hold a line matching $2
  tries=0
  until grep -q "$2" "$1" 2> /dev/null || [ $tries -ge 100 ]; do sleep 0.1; tries=$((tries + 1)); done
}
if command -v Xvfb > /dev/null; then
  Xvfb -displayfd 3 -nolisten tcp 3> "$work/display" > /dev/null 2>&1 &
  server=$!
  waitfor "$work/display" '^[0-9]'
fi
if [ -z "${server:-}" ] || ! grep -q '^[0-9]' "$work/display"; then
  echo "skipped the display that goes away: no Xvfb could be started"
  [ -z "${server:-}" ] || kill "$server" 2> /dev/null
else
  DISPLAY=":$(head -n 1 "$work/display")" "$tool" skin show "$skins/panel.png" --seconds 60 \
    > "$work/shown" 2> "$work/stderr" &
  shown=$!
  waitfor "$work/shown" 'shown'
  kill "$server"; wait "$server"
  wait "$shown"; got=$?
  [ "$got" -eq 1 ] || fail "skin show on a display that went away exited $got, not 1"
  grep -q "panel.png: the display went away" "$work/stderr" ||
    fail "skin show on a display that went away: '$(cat "$work/stderr")'"
fi

finish
