#!/bin/sh
# Builds and runs the consumer against an installed prefix, once through
# find_package(DEVedu) and once through pkg-config.
set -eu
prefix="$1"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cmake -S "$here" -B "$work/cmake" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build "$work/cmake" >/dev/null
LD_LIBRARY_PATH="$prefix/lib" "$work/cmake/consumer"

export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# shellcheck disable=SC2046
c++ -o "$work/pkgconfig-consumer" "$here/consumer.cc" $(pkg-config --cflags --libs devedu)
LD_LIBRARY_PATH="$prefix/lib" "$work/pkgconfig-consumer"

# Only the interface is exported: no symbol of an internal namespace (the
# public batch valuation lives in devedu::trading) and no
# instantiation of the standard library.
if nm -DC --defined-only "$prefix/lib/libdevedu.so" | cut -d' ' -f3- |
    grep -E '^(devedu::(framework|foundation|securefile|config|text)::|([a-z ]+ )?std::|(typeinfo|typeinfo name|vtable) for std::)'; then
  echo "internal symbols leak out of libdevedu.so" >&2
  exit 1
fi
# Every TQ_UT_ function the installed header exports shows under its plain name.
exported="$(nm -D --defined-only "$prefix/lib/libdevedu.so" | awk '{print $3}')"
for name in $(grep -o 'DEVEDU_API[^(]*TQ_UT_[A-Za-z0-9_]*' "$prefix/include/devedu/tq_ut.h" |
              grep -o 'TQ_UT_[A-Za-z0-9_]*' | sort -u); do
  if ! printf '%s\n' "$exported" | grep -qx "$name"; then
    echo "$name is not exported under its plain name" >&2
    exit 1
  fi
done
# Crash reports name the installed library's functions with their source
# files and lines: the library carries its debugging information and the
# installed helper reads it for a dying process.
(cd "$work" && LD_LIBRARY_PATH="$prefix/lib" "$work/cmake/consumer" crash 2>/dev/null) && {
  echo "the crashing consumer did not end by its abort" >&2; exit 1; }
if ! grep -A2 -a 'Function : devedu::RunGuardedCall' "$work/crash_log.txt" |
    grep -aq 'Source Line : [1-9]'; then
  echo "the crash report does not place the library's functions:" >&2
  cat "$work/crash_log.txt" >&2
  exit 1
fi
# The installed tool finds the installed library by itself.
"$prefix/bin/devedu" --version | grep -qx "devedu $(pkg-config --modversion devedu)" ||
  { echo "the installed tool does not run from $prefix/bin" >&2; exit 1; }
echo "consumer project: find_package and pkg-config both work; the installed tool runs"
