#!/bin/sh
# Installs what is missing, builds the program and starts it.
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
"$here/tools/install-deps.sh" run
cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$here/build" --target Tarnivel -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Tarnivel: no graphical display here (DISPLAY is not set); the program needs a desktop." >&2
    exit 2
fi
exec "$here/build/app/Tarnivel"
