#!/bin/bash
# Checks of the desktop integration files and of the Debian package.
#   package_test.sh desktop-entry FILE
#   package_test.sh metainfo FILE
#   package_test.sh build CPACK_CONFIG OUTPUT_DIR
#   package_test.sh contents DEB_DIR VERSION
#   package_test.sh lintian DEB_DIR
#   package_test.sh install DEB_DIR
# Exits 77 (skipped) when a tool the check needs is missing, with a line saying which.
set -u

app_id=org.example.Tarnivel
package=tarnivel
icon_sizes="16 32 48 64 128 256"
installed_files="
usr/bin/Tarnivel
usr/share/applications/$app_id.desktop
usr/share/doc/$package/changelog.gz
usr/share/doc/$package/copyright
usr/share/man/man1/Tarnivel.1.gz
usr/share/metainfo/$app_id.metainfo.xml"
for size in $icon_sizes; do
    installed_files="$installed_files
usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
done

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
skip() {
    echo "SKIP: $*"
    exit 77
}
need() {
    command -v "$1" >/dev/null || skip "$1 is not installed"
}
finish() {
    if [ "$failures" -gt 0 ]; then
        echo "$failures check(s) failed"
        exit 1
    fi
    echo "all checks passed"
    exit 0
}

# The one .deb in a folder; skips when the package could not be built for want of dpkg-deb.
find_deb() {
    local debs=("$1"/"$package"_*.deb)
    if [ ! -f "${debs[0]}" ]; then
        need dpkg-deb
        echo "FAIL: no $package package in $1"
        exit 1
    fi
    deb=${debs[0]}
}

# Width, height and colour type of a PNG, from its IHDR chunk.
png_header() {
    od -An -tu1 -j16 -N10 "$1" |
        awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8, $10 }'
}

# Errors and warnings fail; hints do not.
check_desktop_entry() {
    need desktop-file-validate
    local output
    output=$(desktop-file-validate "$1" 2>&1)
    local status=$?
    [ -n "$output" ] && echo "$output"
    [ $status -eq 0 ] || fail "desktop-file-validate exited with $status"
    echo "$output" | grep -qE ': (error|warning):' && fail "desktop-file-validate reported problems"
    finish
}

# appstreamcli fails on errors and warnings; infos and pedantic notes pass.
check_metainfo() {
    need appstreamcli
    appstreamcli validate --no-net --no-color "$1" || fail "appstreamcli validate rejected $1"
    finish
}

build_package() {
    local config=$1 output=$2
    need dpkg-deb
    need cpack
    rm -rf "$output"
    mkdir -p "$output"
    cpack --config "$config" -G DEB -B "$output" || fail "cpack could not build the package"
    finish
}

# The fields, the exact file list, the icons and the names the files give one another.
check_contents() {
    local deb version=$2
    find_deb "$1"
    tree=$(mktemp -d)
    trap 'rm -rf "$tree"' EXIT

    [ "$(dpkg-deb -f "$deb" Package)" = "$package" ] || fail "package name is not $package"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
        fail "version $(dpkg-deb -f "$deb" Version) is not $version"
    if command -v dpkg >/dev/null; then
        [ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
            fail "architecture is not $(dpkg --print-architecture)"
    fi
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "Depends: $depends"
    for dep in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins libsqlite3-0 fonts-wine libstdc++6; do
        # Debian 13 renamed some libraries with a t64 suffix.
        echo ", $depends," | grep -qE "[ ,]${dep//+/\\+}(t64)?[ ,(]" || fail "Depends lacks $dep"
    done

    local expected actual
    expected=$(echo "$installed_files" | sed '/^$/d' | sort)
    actual=$(dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
    if [ "$expected" != "$actual" ]; then
        fail "the package's files differ from the expected list (< expected, > in the package):"
        diff <(echo "$expected") <(echo "$actual") | grep '^[<>]'
    fi

    dpkg-deb -x "$deb" "$tree"
    for size in $icon_sizes; do
        local png=usr/share/icons/hicolor/${size}x$size/apps/$app_id.png
        [ -f "$tree/$png" ] || continue
        # Colour type 6: RGBA, so the bee keeps its transparent ground.
        [ "$(png_header "$tree/$png")" = "$size $size 6" ] ||
            fail "$png is $(png_header "$tree/$png") (width height colour type), not $size $size 6"
    done

    local binary=$tree/usr/bin/Tarnivel
    if command -v readelf >/dev/null && [ -f "$binary" ]; then
        readelf -S "$binary" | grep -qE '\.(symtab|debug_info)' && fail "usr/bin/Tarnivel is not stripped"
    fi

    # The desktop entry, its icon and the metainfo must name one another correctly.
    local entry=$tree/usr/share/applications/$app_id.desktop
    if [ -f "$entry" ]; then
        local exec icon
        exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
        icon=$(sed -n 's/^Icon=//p' "$entry")
        [ -x "$tree/usr/bin/$exec" ] || fail "Exec=$exec is not a program in usr/bin"
        [ "$icon" = "$app_id" ] || fail "Icon=$icon is not $app_id"
        grep -q '^Path=' "$entry" && fail "the desktop entry sets a working directory (Path=)"
    fi
    local metainfo=$tree/usr/share/metainfo/$app_id.metainfo.xml
    if [ -f "$metainfo" ]; then
        grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo id is not $app_id"
        grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
            fail "the metainfo does not launch $app_id.desktop"
        grep -q "<release version=\"$version\"" "$metainfo" ||
            fail "the metainfo has no release $version"
    fi
    if [ -f "$tree/usr/share/doc/$package/changelog.gz" ]; then
        zcat "$tree/usr/share/doc/$package/changelog.gz" | head -1 | grep -q "^$package ($version) " ||
            fail "the changelog's latest entry is not $package $version"
    fi
    finish
}

# Errors fail; warnings and infos are printed for a reader to weigh.
check_lintian() {
    local deb
    find_deb "$1"
    need lintian
    # Lintian warns when it runs as root; that line is no finding about the package.
    lintian --fail-on error --display-info "$deb" 2>&1 | grep -v 'running with root privileges'
    [ "${PIPESTATUS[0]}" -eq 0 ] || fail "lintian found errors"
    finish
}

# dpkg takes a lock; another installer may hold it for a while.
dpkg_retrying() {
    local output status
    for _ in $(seq 30); do
        output=$(dpkg "$@" 2>&1)
        status=$?
        echo "$output" | grep -qE 'lock was locked|database is locked' || break
        sleep 2
    done
    echo "$output"
    return $status
}

package_status() {
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null
}

# Install and remove the package for real: only as root, and never over an installed copy.
check_install() {
    local deb
    find_deb "$1"
    need dpkg
    [ "$(id -u)" -eq 0 ] || skip "installing a package needs root"
    case "$(package_status)" in
        *" installed"|*unpacked|*half-*|*config-files) skip "$package is already on this machine" ;;
    esac
    local dep name
    while read -r dep; do
        name=${dep%% *}
        [ -z "$name" ] && continue
        dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q ' installed$' ||
            skip "dependency $name is not installed"
    done < <(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed 's/|.*//; s/^ *//')

    trap 'dpkg_retrying -r "$package" >/dev/null 2>&1' EXIT
    dpkg_retrying -i "$deb" || fail "dpkg -i failed"
    [ "$(package_status)" = "install ok installed" ] || fail "$package is not installed: $(package_status)"
    local listed
    listed=$(dpkg -L "$package" 2>/dev/null)
    for file in $installed_files; do
        [ -f "/$file" ] || fail "/$file is missing after installing"
        echo "$listed" | grep -qx "/$file" || fail "dpkg -L does not list /$file"
    done
    [ -x /usr/bin/Tarnivel ] || fail "/usr/bin/Tarnivel is not executable"
    if command -v ldd >/dev/null; then
        ldd /usr/bin/Tarnivel | grep 'not found' && fail "the installed program lacks libraries"
    fi

    dpkg_retrying -r "$package" || fail "dpkg -r failed"
    trap - EXIT
    case "$(package_status)" in
        "" | *not-installed) ;;
        *) fail "$package is still registered after removal: $(package_status)" ;;
    esac
    for file in $installed_files; do
        [ -e "/$file" ] && fail "/$file is left after removal"
    done
    [ -e "/usr/share/doc/$package" ] && fail "/usr/share/doc/$package is left after removal"
    finish
}

case "${1:-}" in
    desktop-entry) check_desktop_entry "$2" ;;
    metainfo) check_metainfo "$2" ;;
    build) build_package "$2" "$3" ;;
    contents) check_contents "$2" "$3" ;;
    lintian) check_lintian "$2" ;;
    install) check_install "$2" ;;
    *) echo "usage: $0 desktop-entry|metainfo|build|contents|lintian|install ARGS..." >&2; exit 2 ;;
esac
