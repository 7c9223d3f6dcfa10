#!/bin/sh
# The hook command: the tool's own getenv answered by a replacement while
# hooked and by the C library before and after; the binding it runs under.
. "$(dirname "$0")/test_rows.sh"

DEVEDU_HOOK_DEMO=original
export DEVEDU_HOOK_DEMO
"$tool" hook demo > "$work/demo" 2>"$work/stderr" || fail "hook demo: $(cat "$work/stderr")"
as_text "$work/demo"
grep -q '^binding: \(lazy\|now\) ' "$work/demo" || fail "hook demo names the binding: $(head -1 "$work/demo")"
[ "$(sed 1d "$work/demo")" = 'before:   getenv("DEVEDU_HOOK_DEMO") = "original"
hooked:   getenv("DEVEDU_HOOK_DEMO") = "answered by the replacement"
restored: getenv("DEVEDU_HOOK_DEMO") = "original"' ] || fail "hook demo printed: $(cat "$work/demo")"

unset DEVEDU_HOOK_DEMO
if posix_only "the dynamic linker's LD_BIND_NOW"; then
  LD_BIND_NOW=1 "$tool" hook demo > "$work/demo" || fail "hook demo with LD_BIND_NOW"
  grep -q '^binding: now (every import bound at load), \(partial\|full\|no\) RELRO' "$work/demo" || fail "LD_BIND_NOW: $(head -1 "$work/demo")"
  grep -q '^restored: getenv("DEVEDU_HOOK_DEMO") = (not set)$' "$work/demo" || fail "unset variable: $(cat "$work/demo")"
fi

row 2 '' hook demo extra
err "try 'devedu hook --help'"
row 2 '' hook
row 2 '' hook undo
finish
