#!/bin/bash
# Makes the Windows setup program and portable archive and runs them end to end under Wine:
#   tools/test-windows-e2e.sh [BUILD_DIR]
# BUILD_DIR is the cross build (default build-win, as tools/test-windows.sh leaves it; made
# here where it is missing). The first run on a machine builds the toolchain
# (tools/windows/toolchain.sh). Writes Tarnivel-1.0.0-win64-setup.exe and
# Tarnivel-1.0.0-win64.zip into BUILD_DIR and the test's pictures into
# BUILD_DIR/screenshots-windows/, and prints how long each stage took.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$here/build-win}")

seconds() { date +%s; }
start=$(seconds)
"$here/tools/install-deps.sh" windows
prefixes=$("$here/tools/windows/toolchain.sh" | tail -n1)
toolchain_done=$(seconds)

# The same configuration as tools/test-windows.sh, so that both may share one build folder.
# shellcheck source=tools/windows/configure.sh
source "$here/tools/windows/configure.sh"
configure_windows_build "$here" "$build" "$prefixes"
cmake --build "$build" --parallel "${TARNIVEL_JOBS:-6}" --target Tarnivel windows_runtime
(cd "$build" && cpack >/dev/null)
package_done=$(seconds)

status=0
# A case that hangs must not hold the whole run: the end to end takes about a minute.
E2E_SCREENSHOTS=$build/screenshots-windows timeout 900 bash "$here/tests/e2e-windows/e2e-windows.sh" \
    "$build/Tarnivel-1.0.0-win64-setup.exe" "$build/Tarnivel-1.0.0-win64.zip" \
    "$here/data/Tarnivel.db" || status=$?
tests_done=$(seconds)

echo "test-windows-e2e: toolchain and packages $((toolchain_done - start)) s," \
     "build and package $((package_done - toolchain_done)) s, end-to-end $((tests_done - package_done)) s"
exit $status
