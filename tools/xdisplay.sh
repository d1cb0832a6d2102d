# Sourced by the scripts that need a screen of their own (the end-to-end test, the
# benchmarks). start_x_display [XVFB_OPTION...] starts Xvfb on a free display number and
# openbox on it, exports DISPLAY, and adds both processes to the caller's `pids` array. The
# screen is 1280 x 1024 unless XVFB_SCREEN gives another (WIDTHxHEIGHTxDEPTH).
start_x_display() {
    exec 5<> <(:)
    Xvfb -displayfd 5 "$@" -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp >/dev/null 2>&1 &
    pids+=($!)
    local number=""
    for _ in $(seq 100); do
        read -r -t 0.1 number <&5 && break
    done
    [ -n "$number" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$number"
    openbox >/dev/null 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break
        sleep 0.1
    done
    sleep 1 # let the window manager finish taking over the screen
}
