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
# What the package and its test need besides the cross build's own packages: makensis, the
# clipboard and OCR readers, the Hungarian locale's sources, the archive tools.
missing=""
for p in nsis xclip tesseract-ocr tesseract-ocr-eng locales unzip sqlite3 python3 x11-utils; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $p"
done
if [ -n "$missing" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO=sudo
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing ||
        { $SUDO apt-get update && DEBIAN_FRONTEND=noninteractive \
              $SUDO apt-get install -y --no-install-recommends $missing; }
fi
prefixes=$("$here/tools/windows/toolchain.sh" | tail -n1)
toolchain_done=$(seconds)

# The package holds one flat folder: the program at its top, as a portable folder should be.
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/cmake/mingw-w64.cmake" \
    "-DTARNIVEL_MINGW_PREFIXES=$prefixes" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_BINDIR=. \
    >/dev/null
cmake --build "$build" --parallel "${TARNIVEL_JOBS:-6}" --target Tarnivel windows_runtime
(cd "$build" && cpack >/dev/null)
package_done=$(seconds)

status=0
E2E_SCREENSHOTS=$build/screenshots-windows bash "$here/tests/e2e-windows/e2e-windows.sh" \
    "$build/Tarnivel-1.0.0-win64-setup.exe" "$build/Tarnivel-1.0.0-win64.zip" \
    "$here/data/Tarnivel.db" || status=$?
tests_done=$(seconds)

echo "test-windows-e2e: toolchain and packages $((toolchain_done - start)) s," \
     "build and package $((package_done - toolchain_done)) s, end-to-end $((tests_done - package_done)) s"
exit $status
