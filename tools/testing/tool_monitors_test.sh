#!/bin/sh
# The monitors command: without a display, the default layout of one
# primary monitor.
. "$(dirname "$0")/test_rows.sh"

row 0 'monitor 0: DISPLAY1, primary, 32 bits per pixel
  rectangle: 0,0 - 1920,1080 (1920 x 1080)
  work area: 0,0 - 1920,1080 (1920 x 1080)
virtual desktop: 0,0 - 1920,1080 (1920 x 1080)' monitors
no_err
row 2 '' monitors extra
err "try 'devedu monitors --help'"

finish
