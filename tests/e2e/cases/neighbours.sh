# The real program among files that are not its own: side files of the working copy's name,
# a file another program holds open, odd ways of being started. Every other file keeps its
# bytes and its names.

# tree_state: every entry under the current directory with its kind, its number of names
# and, for a file, a digest of its bytes.
tree_state() {
    find . -mindepth 1 -printf '%p %y %n\n' | sort | while read -r path kind names; do
        if [ "$kind" = f ]; then
            echo "$path $kind $names $(sha256sum <"$path" | cut -c1-16)"
        else
            echo "$path $kind $names $(readlink "$path")"
        fi
    done
}

# runs_and_ends_cleanly [REDIRECTIONS...]: starts the program as given, waits for its window,
# checks the working copy, ends with Yes and checks the exit status.
runs_and_ends_cleanly() {
    "$@" & pid=$!
    window=$(wait_window "$main_window") || { echo "    no main window" >&2; return 1; }
    sleep 0.5
    check "working copy written" cmp -s Tarnivel.db "$database" || return 1
    end_with_yes || return 1
    check "exit status 0 (was $status)" test "$status" = 0
}

case_side_files_left_alone() {
    mkdir elsewhere
    echo "another program's file" >elsewhere/other.txt
    echo "my notes" >Tarnivel.db-journal
    head -c 4096 /dev/zero | tr '\0' w >Tarnivel.db-wal
    ln elsewhere/other.txt Tarnivel.db-shm
    local before
    before=$(tree_state)
    runs_and_ends_cleanly "$program" || return 1
    check "every other file as it was" test "$(tree_state)" = "$before"
}

# A file that another program merely has open (no lock) is refused and keeps its bytes.
case_file_open_in_another_program() {
    echo "someone's data" >Tarnivel.db
    sh -c 'exec 3<>Tarnivel.db; exec sleep 60' & local holder=$!
    sleep 0.3
    local before
    before=$(tree_state)
    "$program" & local pid=$!
    local box
    box=$(wait_window '^Tarnivel$') || { kill "$holder"; echo "    no message box" >&2; return 1; }
    press "$box" Return
    wait_gone "$pid"
    kill "$holder"
    check "exit status 1 (was $status)" test "$status" = 1 || return 1
    check "the file as it was" test "$(tree_state)" = "$before"
}

# With standard error closed and no runtime directory, the toolkit's warning about the latter
# must not land in the display connection, which would take the free number 2 (without a
# session bus, whose connection would take it first). It did in most starts, so three are made.
case_standard_error_closed() {
    local quiet=(env -u XDG_RUNTIME_DIR -u DBUS_SESSION_BUS_ADDRESS
                 -u QT_LINUX_ACCESSIBILITY_ALWAYS_ON "$program")
    local i
    for i in 1 2 3; do
        runs_and_ends_cleanly "${quiet[@]}" 2>&- || return 1
    done
    runs_and_ends_cleanly "${quiet[@]}" <&- >&- 2>&- || return 1
    check "working copy removed" test -z "$(ls -A)"
}

case_long_start_directory() {
    local long=.
    while [ ${#long} -lt 600 ]; do long="$long/$(printf 'k%.0s' $(seq 60))"; done
    mkdir -p "$long"
    cd "$long" || return 1
    check "the copy's path is longer than 600 bytes" test "${#PWD}" -gt 600 || return 1
    runs_and_ends_cleanly "$program" || return 1
    check "working copy removed" test -z "$(ls -A)"
}
