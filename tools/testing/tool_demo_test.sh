#!/bin/sh
# The demo runs, fits a screen 100 columns wide, and leaves nothing in the
# temporary folder; --dir keeps its files.
. "$(dirname "$0")/test_rows.sh"
mkdir "$work/tmp"
TMPDIR="$work/tmp" "$tool" demo > "$work/out" 2> "$work/stderr" || fail "demo: $(cat "$work/stderr")"
if posix_only "TMPDIR"; then
  [ -z "$(ls -A "$work/tmp")" ] || fail "the demo left $(ls -A "$work/tmp") in the temporary folder"
fi
check_width "$work/out" 100
for title in 'Settings and debug log' 'Secure file container' 'Configuration documents' \
             'Option pricing and number formatting' 'Hangul initial-consonant search'; do
  grep -q "== $title ==" "$work/out" || fail "no section $title"
done
"$tool" demo --dir "$work/kept" > /dev/null || fail "demo --dir"
[ -n "$(ls -A "$work/kept")" ] || fail "demo --dir kept no files"
# The skin section's pictures are PNG files of the sizes it names.
if posix_only "the window layer (the skin section)"; then
  grep -q "== Skins and layered windows ==" "$work/out" || fail "no section Skins and layered windows"
  png_size() { od -A n -t x1 -j 16 -N 8 "$1" | tr -d ' \n'; }
  for picture in panel-240x120.png layered-window.png; do
    found=$(find "$work/kept" -name "$picture")
    [ -n "$found" ] && [ "$(png_size "$found")" = "000000f000000078" ] ||
      fail "demo --dir: $picture is missing or not 240 x 120"
  done
  grep -q 'the window followed to (130, 120)' "$work/out" || fail "the layered window did not follow its frame"
fi
# --dir works in a new folder inside FOLDER and says which: a user's own
# daily logs in FOLDER or in folders named like the sections' stay, byte
# for byte (the log sections prune older daily files where they run).
mine="$work/mine"
for sub in '' 10 12 15 20 30 40 50 80; do
  mkdir -p "$mine/$sub"
  for day in 01 02 03 04 05 06 07 08 09 10 11 12; do
    printf 'kept %s\r\n\377\000' "$day" > "$mine/$sub/TQDebug_201901$day.log"
    printf 'kept %s\n' "$day" > "$mine/$sub/TQPSM_201901$day.log"
  done
done
before=$(cd "$mine" && find . -type f | sort | xargs md5sum)
"$tool" demo --dir "$mine" > "$work/out" 2> "$work/stderr" || fail "demo --dir FOLDER: $(cat "$work/stderr")"
as_text "$work/out"
after=$(cd "$mine" && find . -path './devedu-demo-*' -prune -o -type f -print | sort | xargs md5sum)
[ "$before" = "$after" ] || fail "demo --dir changed or removed the user's files in FOLDER"
made=$(sed -n 's/^DEVedu demo; work folder: //p' "$work/out")
case "$made" in
  "$mine"/devedu-demo-??????) [ -d "$made" ] && [ -n "$(ls -A "$made")" ] || fail "demo --dir: $made is empty" ;;
  *) fail "demo --dir named '$made' as its work folder, not a new one inside $mine" ;;
esac
finish
