# Sourced by the end-to-end tests of both systems: the checks of a case and the driving of
# windows with xdotool. A script that waits longer by default sets wait_seconds first.

# cannot_check REASON: a check that a missing tool keeps from running fails under CI, where a
# skip would let the run pass without it, and is left out elsewhere.
cannot_check() {
    if [ -n "${CI:-}" ]; then
        echo "    cannot check: $1" >&2
        return 1
    fi
    echo "    (cannot check here: $1; skipped)" >&2
    return 0
}

check() { # check DESCRIPTION CONDITION...
    local what=$1
    shift
    if "$@"; then return 0; fi
    echo "    not so: $what" >&2
    return 1
}

# wait_window REGEX [SECONDS]: prints the id of the first visible window whose name matches.
wait_window() {
    local id
    for _ in $(seq $((${2:-${wait_seconds:-20}} * 10))); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "    no window '$1'; windows now: $(for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do xdotool getwindowname "$w"; done | sort -u | tr '\n' '|')" >&2
    return 1
}

# wait_gone PID [SECONDS]: waits for the process to end and sets status to its exit status.
wait_gone() {
    status="still running"
    for _ in $(seq $((${2:-${wait_seconds:-20}} * 10))); do
        if ! kill -0 "$1" 2>/dev/null; then
            wait "$1"
            status=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

press() { # press WINDOW KEYS...
    local window=$1
    shift
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || xdotool windowfocus --sync "$window"
    sleep 0.2
    xdotool key --clearmodifiers "$@"
}
