#!/bin/bash
# Builds Qt and SQLite for 64-bit Windows with MinGW-w64, from Debian's own source packages,
# once per machine: the results are kept in a cache outside the tree, in a folder named by the
# sources' checksums and the build options, so that a second run, a fresh clone or CI on the
# same machine finds them and returns at once.
#
#   tools/windows/toolchain.sh [--print-prefixes]
#
# Prints the two install folders (Qt, SQLite), separated by ';', on its last line; that is the
# value of TARNIVEL_MINGW_PREFIXES for cmake/mingw-w64.cmake. The sources come through
# apt-get source with a sources list and state folder of our own; the machine's apt
# configuration is not changed. TARNIVEL_MINGW_JOBS sets the build's parallelism (default 10).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
jobs=${TARNIVEL_MINGW_JOBS:-10}

if [ -n "${TARNIVEL_MINGW_CACHE:-}" ]; then
    cache=$TARNIVEL_MINGW_CACHE
elif mkdir -p /var/cache/tarnivel-mingw 2>/dev/null && [ -w /var/cache/tarnivel-mingw ]; then
    cache=/var/cache/tarnivel-mingw
else
    cache=${XDG_CACHE_HOME:-$HOME/.cache}/tarnivel-mingw
fi
mkdir -p "$cache"
exec 9>"$cache/.lock"
flock 9

say() { echo "toolchain: $*" >&2; }

"$top/tools/install-deps.sh" windows

# The private apt: deb-src lines for the suites the machine's own mirror serves.
apt_dir=$cache/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/archives/partial" "$apt_dir/sources.list.d"
mirror=$(grep -h -o -E 'https?://[^ ]+/debian/?$' /etc/apt/sources.list.d/*.sources \
             /etc/apt/sources.list 2>/dev/null | head -n1 || true)
security=$(grep -h -o -E 'https?://[^ ]+/debian-security/?$' /etc/apt/sources.list.d/*.sources \
               /etc/apt/sources.list 2>/dev/null | head -n1 || true)
mirror=${mirror:-http://deb.debian.org/debian}
security=${security:-http://deb.debian.org/debian-security}
cat >"$apt_dir/sources.list.new" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${mirror%/} bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] ${security%/} bookworm-security main
EOF
mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
          -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
          -o "Dir::State=$apt_dir" -o "Dir::State::Lists=$apt_dir/lists"
          -o "Dir::State::status=/var/lib/dpkg/status"
          -o "Dir::Cache=$apt_dir" -o "Dir::Cache::archives=$apt_dir/archives"
          -o "APT::Sandbox::User=root" -o "Debug::NoLocking=1")

# Fetches (once) and unpacks the newest source of a package; prints its folder.
fetch_source() {
    local pkg=$1 dir=$cache/src/$1
    if ! ls "$dir"/*.dsc >/dev/null 2>&1; then
        [ -n "$(ls "$apt_dir/lists" | grep Sources || true)" ] \
            || apt-get "${apt_opts[@]}" update >&2
        mkdir -p "$dir"
        (cd "$dir" && apt-get "${apt_opts[@]}" source --download-only "$pkg" >&2)
    fi
    local dsc
    dsc=$(ls "$dir"/*.dsc | sort -V | tail -n1)
    local tree=$dir/tree-$(sha256sum "$dsc" | cut -c1-16)
    if [ ! -f "$tree/.unpacked" ]; then
        rm -rf "$tree"
        dpkg-source --no-check -x "$dsc" "$tree" >&2
        touch "$tree/.unpacked"
    fi
    echo "$dsc $tree"
}

key_of() { # dsc, options...
    local dsc=$1
    shift
    { sha256sum <"$dsc"; printf '%s\n' "$@"; cat "$top/cmake/mingw-w64.cmake"; \
      x86_64-w64-mingw32-g++-posix --version | head -n1; } | sha256sum | cut -c1-16
}

# ---- SQLite: the amalgamation made by the source's own configure, compiled as a static library.
read -r sqlite_dsc sqlite_tree < <(fetch_source sqlite3)
# Debian's own compile options (debian/rules and its configure switches), so that the engine
# behaves the same on both systems (LIKE and blobs, for one).
sqlite_defs=(-fno-strict-aliasing -DSQLITE_SECURE_DELETE -DSQLITE_ENABLE_COLUMN_METADATA
             -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS3_PARENTHESIS -DSQLITE_ENABLE_RTREE=1
             -DSQLITE_SOUNDEX=1 -DSQLITE_ENABLE_UNLOCK_NOTIFY -DSQLITE_OMIT_LOOKASIDE=1
             -DSQLITE_ENABLE_DBSTAT_VTAB -DSQLITE_ALLOW_ROWID_IN_VIEW
             -DSQLITE_ENABLE_UPDATE_DELETE_LIMIT=1 -DSQLITE_ENABLE_LOAD_EXTENSION
             -DSQLITE_ENABLE_JSON1 -DSQLITE_LIKE_DOESNT_MATCH_BLOBS -DSQLITE_THREADSAFE=1
             -DSQLITE_ENABLE_FTS3_TOKENIZER=1 -DSQLITE_USE_URI=1 -DSQLITE_MAX_SCHEMA_RETRY=25
             -DSQLITE_ENABLE_PREUPDATE_HOOK -DSQLITE_ENABLE_SESSION -DSQLITE_ENABLE_STMTVTAB
             -DSQLITE_MAX_VARIABLE_NUMBER=250000 -DSQLITE_ENABLE_FTS4 -DSQLITE_ENABLE_FTS5
             -DSQLITE_ENABLE_MATH_FUNCTIONS)
sqlite_key=$(key_of "$sqlite_dsc" "${sqlite_defs[@]}" -O2)
sqlite_prefix=$cache/sqlite-$sqlite_key
if [ ! -f "$sqlite_prefix/.done" ]; then
    say "building SQLite for Windows into $sqlite_prefix"
    start=$(date +%s)
    work=$cache/work/sqlite-$sqlite_key
    rm -rf "$work" "$sqlite_prefix"
    mkdir -p "$work" "$sqlite_prefix/include" "$sqlite_prefix/lib"
    (cd "$work" && "$sqlite_tree/configure" --disable-readline >/dev/null && make sqlite3.c >/dev/null)
    x86_64-w64-mingw32-gcc-posix -O2 "${sqlite_defs[@]}" -c "$work/sqlite3.c" -o "$work/sqlite3.o"
    x86_64-w64-mingw32-ar rcs "$sqlite_prefix/lib/libsqlite3.a" "$work/sqlite3.o"
    cp "$work/sqlite3.h" "$work/sqlite3ext.h" "$sqlite_prefix/include/"
    rm -rf "$work"
    echo "$(($(date +%s) - start)) s" >"$sqlite_prefix/.done"
    say "SQLite built in $(cat "$sqlite_prefix/.done")"
fi

# ---- Qt: Core, Gui, Widgets and Test with the third-party code Qt carries, cross-built with
# the host's own Qt tools of the same version. Debian's source has no wintab.h, so no tablet
# events; the windows plugin needs OpenGL, which becomes Qt's dynamic OpenGL, and Direct2D,
# without which it lacks the DirectWrite font database it refers to.
read -r qt_dsc qt_tree < <(fetch_source qt6-base)
qt_opts=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON -DQT_HOST_PATH=/usr
         -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/$(gcc -print-multiarch)/cmake
         -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
         -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
         -DFEATURE_xml=OFF -DFEATURE_concurrent=OFF -DFEATURE_tabletevent=OFF
         -DFEATURE_opengl=ON -DFEATURE_opengl_dynamic=ON -DFEATURE_vulkan=OFF
         -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF
         -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
         -DFEATURE_sql_sqlite=OFF -DFEATURE_system_sqlite=OFF -DFEATURE_openssl=OFF
         -DFEATURE_zstd=OFF -DFEATURE_glib=OFF -DFEATURE_icu=OFF)
qt_key=$(key_of "$qt_dsc" "${qt_opts[@]}")
qt_prefix=$cache/qt-$qt_key
if [ ! -f "$qt_prefix/.done" ]; then
    say "building Qt for Windows into $qt_prefix with $jobs jobs (a few minutes)"
    start=$(date +%s)
    work=$cache/work/qt-$qt_key
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work"
    cmake -S "$qt_tree" -B "$work" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$top/cmake/mingw-w64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_opts[@]}" >&2
    cmake --build "$work" --parallel "$jobs" >&2
    cmake --install "$work" --strip >&2
    rm -rf "$work"
    echo "$(($(date +%s) - start)) s, $jobs jobs" >"$qt_prefix/.done"
    say "Qt built in $(cat "$qt_prefix/.done")"
fi

echo "$qt_prefix;$sqlite_prefix"
