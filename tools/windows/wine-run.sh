#!/bin/bash
# Runs a Windows program of the cross build under Wine, in a Wine prefix of the build's own:
#   wine-run.sh WINE PREFIX DLL_DIRS PROGRAM [ARGUMENT...]
#   wine-run.sh WINE PREFIX DLL_DIRS --fresh
# DLL_DIRS are host folders, separated by ':', where the program's libraries are found.
# --fresh removes the prefix and makes it again. A missing prefix is made first.
#
# The prefix is Wine's own, as a user of this Wine has it: without Tahoma, which this Wine
# looks for under a folder name it cannot resolve (its data folder followed by "/../fonts");
# the program loads fonts-wine's faces itself there.
set -euo pipefail

wine=$1 prefix=$2 dll_dirs=$3
shift 3

export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# Messages and test results on the standard streams, not to a debugger that is not there.
export QT_FORCE_STDERR_LOGGING=1
# Wine keeps the host's QT_ settings (meant for the host's own Qt) from Windows programs, and
# passes on WINEQT_ ones under their QT_ names instead.
for var in $(compgen -e); do
    case $var in QT_*) export "WINE$var=${!var}" ;; esac
done
# No menu entries or file associations on the host, no installer of Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
server=$(dirname "$wine")/wineserver64
[ -x "$server" ] || server=wineserver

make_prefix() {
    rm -rf "$prefix"
    mkdir -p "$prefix"
    "$wine" wineboot --init >/dev/null 2>&1
    "$server" -w
    touch "$prefix/.made"
}

exec 8>"${prefix%/}.lock"
if [ "${1:-}" = --fresh ]; then
    flock 8
    "$server" -k 2>/dev/null || true
    make_prefix
    exit 0
fi
flock 8
[ -f "$prefix/.made" ] || make_prefix
flock -u 8
exec 8>&-

# Even a program on Qt's offscreen platform makes hidden windows, which Wine makes on X.
if [ -z "${DISPLAY:-}" ]; then
    echo "wine-run.sh: Wine needs an X display, even for hidden windows: set DISPLAY" \
         "(tools/test-windows.sh starts Xvfb)" >&2
    exit 1
fi

path=""
IFS=: read -r -a dirs <<<"$dll_dirs"
for dir in "${dirs[@]}"; do
    path="$path${path:+;}Z:${dir//\//\\}"
done
export WINEPATH=$path
exec "$wine" "$@"
