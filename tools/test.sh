#!/bin/sh
# Installs what is missing, builds the program and its tests, and runs every test.
#   tools/test.sh             the ordinary build (warnings are errors)
#   tools/test.sh --sanitize  the same tests in a build with AddressSanitizer and UBSan
# The ordinary run then builds the Windows program and runs its tests under Wine
# (tools/test-windows.sh), and makes its setup and archive and drives them end to end
# (tools/test-windows-e2e.sh); the first run on a machine builds the Windows toolchain.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-test"
options="-DTARNIVEL_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo"
if [ "${1:-}" = "--sanitize" ]; then
    build="$here/build-sanitize"
    options="$options -DTARNIVEL_SANITIZE=ON"
fi
"$here/tools/install-deps.sh" test
cmake -S "$here" -B "$build" $options >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure --timeout 600 -j2
if [ "${1:-}" != "--sanitize" ]; then
    "$here/tools/test-windows.sh"
    "$here/tools/test-windows-e2e.sh"
fi
