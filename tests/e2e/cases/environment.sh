# Starts in a hostile environment: displays that cannot be used, a Wayland desktop that
# also offers X, and a start directory whose file belongs to someone else.

# run_without_display ENV...: runs the program with the environment changed as given and
# keeps its status and what it wrote to stderr.
run_without_display() {
    errors=$(env -u QT_QPA_PLATFORM "$@" timeout 20 "$program" 2>&1 >/dev/null)
    status=$?
}

no_usable_display_reported() {
    check "exit status 2 (was $status)" test "$status" = 2 || return 1
    check "one line on stderr (was: $errors)" test "$(printf '%s\n' "$errors" | wc -l)" = 1 \
        || return 1
    check "the line says no usable display" grep -q 'no usable display' <<<"$errors" || return 1
    check "nothing written in the start directory" test -z "$(ls -A)"
}

case_no_display_at_all() {
    run_without_display -u WAYLAND_DISPLAY -u DISPLAY
    check "exit status 2 (was $status)" test "$status" = 2 || return 1
    check "the message says DISPLAY is not set (was: $errors)" grep -q 'DISPLAY is not set' \
        <<<"$errors" || return 1
    check "nothing written in the start directory" test -z "$(ls -A)"
}

case_display_server_not_there() {
    run_without_display -u WAYLAND_DISPLAY DISPLAY=:97
    no_usable_display_reported
}

case_only_wayland_without_its_plugin() {
    run_without_display -u DISPLAY WAYLAND_DISPLAY=wayland-97 XDG_SESSION_TYPE=wayland
    no_usable_display_reported
}

# On a Wayland desktop with X beside it the program takes X, where its window is centred,
# without trying Wayland first (whose plugin this machine lacks: trying it leaves a warning).
case_wayland_desktop_with_x() {
    local errors=../wayland-desktop-with-x.err
    env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=wayland-97 XDG_SESSION_TYPE=wayland \
        "$program" 2>"$errors" &
    local pid=$!
    local window
    window=$(wait_window "$main_window") || { echo "    no main window" >&2; return 1; }
    sleep 0.5
    end_with_yes || return 1
    check "exit status 0 (was $status)" test "$status" = 0 || return 1
    check "working copy removed" test -z "$(ls -A)" || return 1
    check "X taken without trying Wayland ($(cat "$errors"))" \
        test -z "$(grep -i wayland "$errors")"
}

# A file that has a second name elsewhere keeps its bytes; the start is refused.
case_file_with_a_second_name() {
    mkdir other
    echo "someone's notes" >other/notes.txt
    ln other/notes.txt Tarnivel.db
    "$program" & local pid=$!
    local box
    box=$(wait_window '^Tarnivel$') || { echo "    no message box" >&2; return 1; }
    shot refused-file-with-a-second-name "$box"
    press "$box" Return
    wait_gone "$pid"
    check "exit status 1 (was $status)" test "$status" = 1 || return 1
    check "the other name's bytes unchanged" test "$(cat other/notes.txt)" = "someone's notes" \
        || return 1
    check "still one file under both names" test Tarnivel.db -ef other/notes.txt
}

# A start directory whose name is not valid text gets the copy, and loses it at the end; a
# sibling whose name reads the same once decoded is left alone.
case_directory_name_not_text() {
    local start=$'versek-\xff-mappa' sibling=$'versek-\xef\xbf\xbd-mappa'
    mkdir "$start" "$sibling"
    (cd "$start" && exec "$program") & local pid=$!
    local window
    window=$(wait_window "$main_window") || { echo "    no main window" >&2; return 1; }
    sleep 0.5
    check "working copy in the start directory" cmp -s "$start/Tarnivel.db" "$database" || return 1
    check "nothing in the sibling" test -z "$(ls -A "$sibling")" || return 1
    end_with_yes || return 1
    check "exit status 0 (was $status)" test "$status" = 0 || return 1
    check "working copy removed" test -z "$(ls -A "$start")"
}
