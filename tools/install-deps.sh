#!/bin/sh
# Installs the Debian packages the program, its tests and its benchmarks need.
# Idempotent: does nothing (and touches no network) when everything is present.
set -eu

usage=${1:-test}
packages="cmake g++ make pkg-config qt6-base-dev libxcb1-dev libfontconfig-dev qt6-translations-l10n libsqlite3-dev sqlite3 fonts-wine"
case "$usage" in
    run) ;;
    test) packages="$packages python3-pyatspi at-spi2-core dbus orca xvfb xauth xdotool openbox x11-utils imagemagick libbenchmark-dev
                             desktop-file-utils appstream lintian dpkg-dev file clang-format bindfs fuse3" ;;
    # The cross toolchain (tools/windows/toolchain.sh) and the tests under Wine.
    windows) packages="$packages g++-mingw-w64-x86-64-posix wine64 tcl dpkg-dev ninja-build perl
                             xvfb xauth xdotool openbox x11-utils imagemagick
                             nsis xclip tesseract-ocr tesseract-ocr-eng locales unzip sqlite3 python3" ;;
    *) echo "usage: $0 [run|test|windows]" >&2; exit 2 ;;
esac

missing=""
for p in $packages; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done
[ -z "$missing" ] && exit 0

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
# A machine that has never fetched the package lists has an empty lists folder.
if [ -z "$(ls /var/lib/apt/lists/ 2>/dev/null | grep -v -e '^lock$' -e '^partial$' -e '^auxfiles$')" ] \
   || ! $SUDO apt-get install -y --no-install-recommends $missing; then
    $SUDO apt-get update
    $SUDO apt-get install -y --no-install-recommends $missing
fi
