#!/bin/sh
# Usage: tests/consumer/run-windows.sh PREFIX TOOLCHAIN_FILE
#
# Builds the consumer with the cross compiler against a prefix the 64-bit
# Windows build was installed into (its CMake package, the installed
# headers and the import library devedu.dll.a) and runs it under wine with
# nothing but the installed devedu.dll beside it; then checks that the
# installed tool runs and that a crash report names the library's functions
# with their source lines. Needs a running wineserver (WINEPREFIX set).
set -eu
prefix="$1"
toolchain="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for file in bin/devedu.dll bin/devedu.exe lib/libdevedu.dll.a include/devedu/tq_ut.h; do
  [ -f "$prefix/$file" ] || { echo "the install has no $file" >&2; exit 1; }
done

# The cross toolchain searches only its own root for packages, so the
# package is named by its folder. The consumer links its own run-times in
# (as ours are), so that only devedu.dll travels with it.
cmake -S "$here" -B "$work/cmake" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DDEVedu_DIR="$prefix/lib/cmake/DEVedu" -DCMAKE_EXE_LINKER_FLAGS=-static \
  -DCMAKE_BUILD_TYPE=Debug >/dev/null
cmake --build "$work/cmake" >/dev/null
cp "$prefix/bin/devedu.dll" "$work/cmake/"
wine "$work/cmake/consumer.exe"

# Crash reports name the library's functions with their source files and
# lines, read by dbghelp from the debugging information the DLL carries.
(cd "$work" && wine "$work/cmake/consumer.exe" crash >/dev/null 2>&1) && {
  echo "the crashing consumer did not end by its fault" >&2; exit 1; }
if ! grep -A2 -a 'Function : devedu::RunGuardedCall' "$work/crash_log.txt" |
    grep -aq 'Source Line : [1-9]'; then
  echo "the crash report does not place the library's functions:" >&2
  cat "$work/crash_log.txt" >&2 2>/dev/null || echo "(no crash_log.txt)" >&2
  exit 1
fi

version=$(sed -n 's/^Version: //p' "$prefix/lib/pkgconfig/devedu.pc")
wine "$prefix/bin/devedu.exe" --version | tr -d '\r' | grep -qx "devedu $version" ||
  { echo "the installed tool does not run from $prefix/bin" >&2; exit 1; }
echo "Windows consumer project: find_package works under wine; the installed tool runs"
