#!/bin/bash
# End-to-end checks of the real program in a real X server with a window manager.
#   e2e.sh PROGRAM DATABASE
# Starts its own Xvfb and openbox, runs every case in a fresh temporary start directory,
# and prints one line per case and a closing "N passed, N failed" line. E2E_ONLY, where set,
# is an extended regular expression that picks the cases to run by name.
set -u

program=$1
database=$2
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../../tools/xdisplay.sh
. "$here/../../tools/xdisplay.sh"
# shellcheck source=driving.sh
. "$here/driving.sh"
workdir=$(mktemp -d)
shots=${E2E_SCREENSHOTS:-}
passed=0
failed=0
pids=()

cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$workdir"
}
trap cleanup EXIT

start_display() {
    start_x_display
    start_accessibility
}

# Where a session bus and the AT-SPI tools exist, the program's accessible tree is read as a
# screen reader would read it.
start_accessibility() {
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || return 0
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] && /usr/bin/python3 -c 'import pyatspi' 2>/dev/null || return 0
    "$launcher" --launch-immediately >/dev/null 2>&1 &
    pids+=($!)
    sleep 1
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    export E2E_A11Y=1
}

# start_main: starts the program and waits for its main window; sets the caller's pid and
# window.
start_main() {
    "$program" &
    pid=$!
    window=$(wait_window "$main_window") || { echo "    no main window" >&2; return 1; }
    sleep 0.5
}

# end_with_yes: closes the main window (the caller's window and pid), answers the question
# with Yes and waits for the end; status holds the exit status.
end_with_yes() {
    press "$window" alt+F4
    local question
    question=$(wait_window '^Figyelem:$') || return 1
    press "$question" Return
    wait_gone "$pid"
}

# double_click_row WINDOW Y: double-clicks the grid at that height in the window: 57 is its
# title row, 76 the first row, each next row 18 px lower.
double_click_row() {
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
    xdotool mousemove --window "$1" 150 "$2" click --repeat 2 --delay 120 1
}

# open_viewer WINDOW [Y]: double-clicks a row of the grid (by default the third) and prints
# the viewer's id.
open_viewer() {
    double_click_row "$1" "${2:-112}"
    wait_window '^ Találat:$'
}

# enter_search_term WINDOW TERM: turns to the search page by its menu and types the term into
# the search box (at 48, 99 on the page).
enter_search_term() {
    press "$1" alt+l k
    xdotool mousemove --window "$1" 300 156 click 1
    sleep 0.2
    xdotool type --delay 30 "$2"
}

shot() { # shot NAME [WINDOW]
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    sleep 0.3
    import -window "${2:-root}" "$shots/$1.png" 2>/dev/null
    return 0
}

# icon_sizes WINDOW: the widths of the images in the window's icon, in one line.
icon_sizes() {
    xprop -len 4000000 -id "$1" _NET_WM_ICON 2>/dev/null \
        | sed -n 's/.*Icon (\([0-9]*\) x [0-9]*):.*/\1/p' | tr '\n' ' ' | sed 's/ $//'
}

# wait_icon WINDOW SIZES [SECONDS]: waits until the window's icon holds exactly SIZES.
wait_icon() {
    for _ in $(seq $((${3:-5} * 10))); do
        [ "$(icon_sizes "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    echo "    icon sizes now: $(icon_sizes "$1")" >&2
    return 1
}

run_case() {
    local name=$1
    local dir="$workdir/$name"
    mkdir -p "$dir"
    if (cd "$dir" && "$name"); then
        echo "PASS: $name"
        passed=$((passed + 1))
    else
        echo "FAIL: $name"
        failed=$((failed + 1))
    fi
    pkill -f "^$program" 2>/dev/null
    sleep 0.2
}

main_window='^Tarnivel összes költeménye:$'

for file in "$(dirname "$0")"/cases/*.sh; do
    # shellcheck source=/dev/null
    . "$file"
done

start_display
for name in $(declare -F | awk '{print $3}' | grep '^case_' | grep -E "${E2E_ONLY:-.}"); do
    run_case "$name"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
