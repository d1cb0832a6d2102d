#!/bin/bash
# Builds the Windows program and its tests with MinGW-w64 (every warning an error) and runs the
# tests under Wine on a screen of their own; the first run builds Qt and SQLite for Windows
# (tools/windows/toolchain.sh), later runs find them in the machine's cache.
#   tools/test-windows.sh [CTEST_OPTION...]
# Prints how long each stage took.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$here/build-win

seconds() { date +%s; }
start=$(seconds)
prefixes=$("$here/tools/windows/toolchain.sh" | tail -n1)
toolchain_done=$(seconds)

# shellcheck source=tools/windows/configure.sh
source "$here/tools/windows/configure.sh"
configure_windows_build "$here" "$build" "$prefixes"
cmake --build "$build" --parallel "${TARNIVEL_JOBS:-$(nproc)}"
build_done=$(seconds)

# Wine makes even the hidden windows of Qt's offscreen platform on X.
pids=()
cleanup() {
    WINEPREFIX=$build/wineprefix /usr/lib/wine/wineserver64 -k 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
# shellcheck source=tools/xdisplay.sh
source "$here/tools/xdisplay.sh"
start_x_display

status=0
(cd "$build" && ctest --output-on-failure --timeout 300 -j4 "$@") || status=$?
tests_done=$(seconds)

echo "test-windows: toolchain $((toolchain_done - start)) s, build $((build_done - toolchain_done)) s," \
     "tests $((tests_done - build_done)) s"
exit $status
