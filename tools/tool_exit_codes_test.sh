#!/bin/sh
# Exit codes of the devedu tool: 0 success, 2 usage error with the usage.
tool="$1"
fail() { echo "FAIL: $*"; exit 1; }
"$tool" --help >/dev/null || fail "--help"
"$tool" --version | grep -q '^devedu ' || fail "--version"
"$tool" no-such-command >/dev/null 2>&1; [ $? -eq 2 ] || fail "unknown command should exit 2"
"$tool" >/dev/null 2>&1; [ $? -eq 2 ] || fail "no command should exit 2"
"$tool" demo extra >/dev/null 2>&1; [ $? -eq 2 ] || fail "demo with an extra argument should exit 2"
"$tool" no-such-command 2>&1 | grep -q 'usage: devedu' || fail "usage text on a usage error"
echo ok
