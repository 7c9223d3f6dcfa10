#!/bin/sh
# The demo runs, fits a screen 100 columns wide, and leaves nothing in the
# temporary folder; --dir keeps its files.
. "$(dirname "$0")/test_rows.sh"
mkdir "$work/tmp"
TMPDIR="$work/tmp" "$tool" demo > "$work/out" 2> "$work/stderr" || fail "demo: $(cat "$work/stderr")"
[ -z "$(ls -A "$work/tmp")" ] || fail "the demo left $(ls -A "$work/tmp") in the temporary folder"
check_width "$work/out" 100
for title in 'Settings and debug log' 'Secure file container' 'Configuration documents' \
             'Option pricing and number formatting' 'Hangul initial-consonant search'; do
  grep -q "== $title ==" "$work/out" || fail "no section $title"
done
"$tool" demo --dir "$work/kept" > /dev/null || fail "demo --dir"
[ -n "$(ls -A "$work/kept")" ] || fail "demo --dir kept no files"
finish
