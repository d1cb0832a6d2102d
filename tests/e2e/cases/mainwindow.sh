# The main window of the real program: start, working copy, both answers to the exit
# question, and the start-up failures that end the program.

case_starts_and_ends_on_yes() {
    local pid window
    start_main || return 1
    check "working copy equals the database" cmp -s Tarnivel.db "$database" || return 1
    check "window icon in all six sizes" wait_icon "$window" "16 32 48 64 128 256" || return 1
    shot main-list "$window"
    # The menu's access keys: Lehetőségek, then Keresés and Bemutatkozás.
    press "$window" alt+l k
    shot main-search "$window"
    press "$window" alt+l b
    shot main-about "$window"
    press "$window" alt+l l
    press "$window" alt+F4
    local question
    question=$(wait_window '^Figyelem:$') || { echo "    no question" >&2; return 1; }
    press "$question" Escape
    sleep 0.5
    check "still running after No" kill -0 "$pid" || return 1
    check "working copy kept after No" test -f Tarnivel.db || return 1
    press "$window" alt+F4
    question=$(wait_window '^Figyelem:$') || return 1
    press "$question" Return
    wait_gone "$pid"
    check "exit status 0 (was $status)" test "$status" = 0 || return 1
    check "working copy removed" test ! -e Tarnivel.db || return 1
    check "no journal left" test -z "$(ls -A)"
}

case_directory_in_the_way() {
    mkdir Tarnivel.db
    "$program" & local pid=$!
    local box
    box=$(wait_window '^Tarnivel$') || { echo "    no message box" >&2; return 1; }
    check "no main window while the message shows" \
        test -z "$(xdotool search --onlyvisible --name "$main_window" 2>/dev/null)" || return 1
    press "$box" Return
    wait_gone "$pid"
    check "exit status 1 (was $status)" test "$status" = 1 || return 1
    check "main window never shown" \
        test -z "$(xdotool search --name "$main_window" 2>/dev/null)"
}

case_second_copy_in_same_directory() {
    "$program" & local first=$!
    local window
    window=$(wait_window "$main_window") || return 1
    sleep 0.5
    "$program" & local second=$!
    local box
    box=$(wait_window '^Tarnivel$') || { echo "    no message box for the second copy" >&2; return 1; }
    press "$box" Return
    wait_gone "$second"
    check "second copy ends with status 1 (was $status)" test "$status" = 1 || return 1
    check "first copy still running" kill -0 "$first" || return 1
    check "first copy's working copy untouched" cmp -s Tarnivel.db "$database" || return 1
    press "$window" alt+F4
    local question
    question=$(wait_window '^Figyelem:$') || return 1
    press "$question" Return
    wait_gone "$first"
    check "first copy exits with status 0 (was $status)" test "$status" = 0 || return 1
    check "working copy removed" test ! -e Tarnivel.db
}
