#!/bin/sh
# Usage: check.sh BINARY SERVICE=SYMBOL...
# Fails when BINARY defines any of the given symbols: each names one
# service that the binary must not have been linked with.
set -eu
binary=$1
shift
defined=$(nm -C --defined-only "$binary")
status=0
for pair in "$@"; do
  service=${pair%%=*}
  symbol=${pair#*=}
  if printf '%s\n' "$defined" | grep -qF -- "$symbol"; then
    echo "$(basename "$binary") links the $service service ($symbol)" >&2
    status=1
  fi
done
exit $status
