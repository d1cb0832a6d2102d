# A person with the keyboard alone and the Orca screen reader finds poems, opens one, reads
# it, steps to the next and ends the program. What Orca would say is read from its debug
# file ("SPEECH OUTPUT" lines); the expected texts come from the database file.

orca_log=""

# start_orca: Orca on the test's own session bus, with a fresh home of its own. It needs no
# sound card or speech server: without one it still writes what it would say to its debug
# file. It is kept from starting a speech server (SPEECHD_CMD), whose start can hang without
# a sound device. Orca writes its debug file through a buffer that it never flushes, so it
# writes to a terminal instead (line by line), which `script` copies into the log as it
# comes. Fails when Orca is there but does not come up.
start_orca() {
    local home="$workdir/orca-home"
    mkdir -p "$home"
    orca_log="$workdir/orca-debug.out"
    HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        XDG_CACHE_HOME="$home/.cache" SPEECHD_CMD=/bin/false \
        script -qfec "orca --replace --debug-file=/dev/tty" "$orca_log" >/dev/null 2>&1 &
    orca_pid=$!
    for _ in $(seq 300); do
        grep -q "SPEECH OUTPUT: 'Screen reader on" "$orca_log" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "    Orca did not come up" >&2
    return 1
}

# stop_orca: ends Orca and waits until the registry has forgotten what it listened to. Orca
# runs in a session of its own under `script`, below a shell that may stay between them (sh
# does not hand its place to the command, bash does), so the whole session is killed: Orca's
# own shutdown on SIGTERM takes seconds, and nothing of its state is kept. A program
# started while Orca's listeners are still registered hands every key to the registry first,
# which delays the keys of the cases that follow.
stop_orca() {
    local session
    session=$(pgrep -P "$orca_pid" | head -n1)
    [ -n "$session" ] && pkill -KILL -s "$session" 2>/dev/null
    kill "$orca_pid" 2>/dev/null
    wait "$orca_pid" 2>/dev/null
    registry_forgets_listeners 5 || { echo "    Orca's listeners outlived it" >&2; return 1; }
}

# registry_forgets_listeners SECONDS: waits until no one listens to the registry's events.
registry_forgets_listeners() {
    local address
    address=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress | sed -n 's/^ *string "\(.*\)"$/\1/p')
    for _ in $(seq $(($1 * 10))); do
        dbus-send --bus="$address" --print-reply --dest=org.a11y.atspi.Registry \
            /org/a11y/atspi/registry org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null \
            | grep -q '^ *struct {' || return 0
        sleep 0.1
    done
    return 1
}

# spoken_since LINE: what Orca said after that line of its log, one utterance a line.
spoken_since() {
    tail -n +"$(($1 + 1))" "$orca_log" | sed -n "s/^.* - SPEECH OUTPUT: '\(.*\)'.*$/\1/p"
}

log_length() { wc -l <"$orca_log"; }

# listen GREP_MODE TEXT LINE [SECONDS]: waits until Orca, after that line of its log, has said
# something that grep, in that mode, finds TEXT in.
listen() {
    local mode=$1 text=$2 since=$3 seconds=${4:-15}
    for _ in $(seq $((seconds * 10))); do
        spoken_since "$since" | grep -q "$mode" -- "$text" && return 0
        sleep 0.1
    done
    echo "    not heard: '$text'; heard: $(spoken_since "$since" | tr '\n' '|')" >&2
    return 1
}

# hear TEXT LINE [SECONDS]: the exact text; hear_one_of: an extended regular expression.
hear() { listen -F "$@"; }
hear_one_of() { listen -E "$@"; }

# key_until TEXT KEYS...: presses the keys and waits until Orca says TEXT.
key_until() {
    local text=$1
    shift
    local since
    since=$(log_length)
    xdotool key --clearmodifiers "$@"
    hear "$text" "$since"
}

# tab_to TEXT: Tab until Orca names the control (at most eight presses).
tab_to() {
    local since
    for _ in $(seq 8); do
        since=$(log_length)
        xdotool key --clearmodifiers Tab
        hear "$1" "$since" 3 2>/dev/null && return 0
    done
    echo "    Tab never reached '$1'" >&2
    return 1
}

# first_line TEXT: the first line of a poem's text as stored (CR LF or LF line ends).
first_line() { head -n1 | tr -d '\r'; }

case_screen_reader_walk() {
    [ -n "${E2E_A11Y:-}" ] && command -v orca >/dev/null \
        || { echo "    (no AT-SPI or no Orca here: skipped)" >&2; return 0; }
    start_orca || { stop_orca; return 1; }
    screen_reader_walk
    local result=$?
    stop_orca || result=1
    return "$result"
}

screen_reader_walk() {
    local term=szeptember
    local where="CIM LIKE '%$term%' OR DATUM LIKE '%$term%' OR VERS LIKE '%$term%'"
    local count first_title first_text second third last
    count=$(sqlite3 "$database" "SELECT count(*) FROM tbl_Data WHERE $where")
    first_title=$(sqlite3 "$database" "SELECT CIM FROM tbl_Data WHERE $where ORDER BY AZ LIMIT 1")
    first_text=$(sqlite3 "$database" "SELECT VERS FROM tbl_Data WHERE $where ORDER BY AZ LIMIT 1" | first_line)
    # What Orca says of a poem stepped to: its title and its date.
    second=$(sqlite3 "$database" "SELECT CIM || ', ' || DATUM FROM tbl_Data WHERE $where ORDER BY AZ LIMIT 1 OFFSET 1")
    third=$(sqlite3 "$database" "SELECT CIM || ', ' || DATUM FROM tbl_Data WHERE $where ORDER BY AZ LIMIT 1 OFFSET 2")
    last=$(sqlite3 "$database" "SELECT CIM || ', ' || DATUM FROM tbl_Data WHERE $where ORDER BY AZ DESC LIMIT 1")
    [ "$count" -ge 4 ] || { echo "    the database has fewer than four poems with '$term'" >&2; return 1; }

    local since
    since=$(log_length)
    # In a sanitizer build, Qt's own leak when Orca is slow to answer a key is not ours.
    LSAN_OPTIONS="suppressions=$here/../lsan-screenreader.supp" "$program" & local pid=$!
    local window
    window=$(wait_window "$main_window") || return 1
    hear "Tarnivel összes költeménye:" "$since" || return 1
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    sleep 1

    # The search page by the page control's own key, then into the search box.
    since=$(log_length)
    xdotool key --clearmodifiers ctrl+Tab
    hear_one_of "Keresés page tab|Keresendő kifejezés" "$since" || return 1
    sleep 0.5
    if ! spoken_since "$since" | tail -n 3 | grep -qF "Keresendő kifejezés"; then
        tab_to "Keresendő kifejezés" || return 1
    fi
    since=$(log_length)
    xdotool type --delay 150 "$term"
    hear "${term: -1}" "$since" || return 1
    sleep 0.5
    tab_to "Keresés indítása" || return 1

    # Space on the button searches; the focus lands in the grid, which says the count.
    key_until "$count vers" space || return 1
    shot screenreader-found "$window"

    # Enter on the first row found opens the viewer: its title, then the text box with the
    # poem's first line.
    since=$(log_length)
    xdotool key --clearmodifiers Return
    hear " Találat:" "$since" || return 1
    hear "$first_title" "$since" || return 1
    hear "Vers szövege" "$since" || return 1
    hear "$first_text" "$since" || return 1
    local viewer
    viewer=$(wait_window '^ Találat:$') || return 1
    shot screenreader-viewer "$viewer"

    # Each step names the poem it comes to, while the focus stays in the text box: the next
    # one by its key, the one after by a press on the navigator's Next button (the third of
    # four 92 px buttons, at 24, 360 on the panel below the 97 px heading), the last by its key.
    key_until "$second" ctrl+Next || return 1
    xdotool mousemove --window "$viewer" $((24 + 2 * 92 + 46)) $((97 + 360 + 16))
    sleep 0.3 # the pointer reaches the button before the press
    since=$(log_length)
    xdotool click 1
    hear "$third" "$since" || return 1
    if spoken_since "$since" | grep -qF "push button"; then
        echo "    the press took the focus to the button" >&2
        return 1
    fi
    xdotool mousemove --window "$viewer" 200 150
    key_until "$last" alt+End || return 1
    shot screenreader-stepped "$viewer"

    # A step past the last poem only sets the flag: Orca names no poem before the viewer
    # closes. Alt+F4 closes it and the focus returns to the main window; Alt+F4 there asks,
    # and Enter answers Yes.
    since=$(log_length)
    xdotool key --clearmodifiers ctrl+Next
    sleep 1
    key_until "Tarnivel összes költeménye:" alt+F4 || return 1
    if spoken_since "$since" | sed '/Tarnivel összes költeménye:/q' | grep -qF -- "$last"; then
        echo "    the step past the last poem was named as a new poem" >&2
        return 1
    fi
    key_until "Biztosan be kívánja fejezni a program használatát ?" alt+F4 || return 1
    xdotool key --clearmodifiers Return
    wait_gone "$pid"
    check "exit status 0 (was $status)" test "$status" = 0
}
