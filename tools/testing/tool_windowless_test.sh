#!/bin/sh
# A build without the library's window and drawing layers: the commands
# that draw or show windows are known, say so, and exit 2; the demo runs
# its other sections and says where a window would have been.
. "$(dirname "$0")/test_rows.sh"
for command in 'skin show x.png' 'ninepatch info x.png' 'monitors' 'skin' 'ninepatch'; do
  # shellcheck disable=SC2086
  row 2 '' $command
  err "devedu: ${command%% *}: not available in this build"
done
"$tool" --help | grep -q '^  skin .*not available in this build' || fail "--help does not say that skin is not available"
"$tool" demo > "$work/out" 2> "$work/stderr" || fail "demo: $(cat "$work/stderr")"
grep -q '== Skins and layered windows ==' "$work/out" && fail "the demo ran the skin section"
grep -q 'message sent through the log: (no window layer in this build)' "$work/out" ||
  fail "the demo does not say that it sent no message"
finish
