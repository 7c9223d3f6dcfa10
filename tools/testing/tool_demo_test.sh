#!/bin/sh
# The demo runs, fits a screen 100 columns wide, and leaves nothing in the
# temporary folder; --dir keeps its files.
. "$(dirname "$0")/test_rows.sh"
mkdir "$work/tmp"
TMPDIR="$work/tmp" "$tool" demo > "$work/out" 2> "$work/stderr" || fail "demo: $(cat "$work/stderr")"
[ -z "$(ls -A "$work/tmp")" ] || fail "the demo left $(ls -A "$work/tmp") in the temporary folder"
check_width "$work/out" 100
for title in 'Settings and debug log' 'Secure file container' 'Configuration documents' \
             'Option pricing and number formatting' 'Hangul initial-consonant search' \
             'Skins and layered windows'; do
  grep -q "== $title ==" "$work/out" || fail "no section $title"
done
"$tool" demo --dir "$work/kept" > /dev/null || fail "demo --dir"
[ -n "$(ls -A "$work/kept")" ] || fail "demo --dir kept no files"
# The skin section's pictures are PNG files of the sizes it names.
png_size() { od -A n -t x1 -j 16 -N 8 "$1" | tr -d ' \n'; }
for picture in panel-240x120.png layered-window.png; do
  found=$(find "$work/kept" -name "$picture")
  [ -n "$found" ] && [ "$(png_size "$found")" = "000000f000000078" ] ||
    fail "demo --dir: $picture is missing or not 240 x 120"
done
grep -q 'the window followed to (130, 120)' "$work/out" || fail "the layered window did not follow its frame"
finish
