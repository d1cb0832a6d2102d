#!/bin/bash
# The Windows package and program under Wine, end to end, as a user meets them:
#   e2e-windows.sh SETUP ZIP DATABASE
# Starts its own Xvfb and openbox and a fresh Wine prefix for a Hungarian user, installs the
# setup silently, starts the program as its Start-menu shortcut does, drives it with xdotool
# (list, search, viewer, About page, exit, a second start), runs the portable archive, and
# uninstalls silently. The cases run in order, each on what the one before left; one line per
# case and a closing "N passed, N failed" line. E2E_SCREENSHOTS, where set, is the folder for
# the pictures of the list, the search, the viewer, the About page and the exit question.
#
# What a window shows is read the way a user could take it: Ctrl+C on the grid copies the
# current cell and on a message box its whole text (Qt's own keys on Windows), Ctrl+A Ctrl+C
# in the viewer copies the poem; Wine hands the Windows clipboard to X, where xclip reads it.
# The one text that cannot be copied, the search page's count, is read from the screen by OCR.
set -u

setup=$(realpath "$1")
archive=$(realpath "$2")
database=$(realpath "$3")
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
# shellcheck source=../../tools/xdisplay.sh
. "$top/tools/xdisplay.sh"
# shellcheck source=../e2e/driving.sh
. "$top/tests/e2e/driving.sh"
# Wine starts its programs more slowly.
wait_seconds=30
shots=${E2E_SCREENSHOTS:-}
passed=0
failed=0
pids=()
started=()

wine=${TARNIVEL_WINE:-/usr/lib/wine/wine64}
[ -x "$wine" ] || wine=$(command -v wine64 || true)
# A Hungarian Windows, so that the standard buttons and the dates follow the system's language.
# Wine takes it from the host's locale, made here into a folder of the test's own; where the
# locale's sources are missing, the language alone is Hungarian. The character set must stay
# UTF-8, or Wine could not name files with accented letters.
hungarian() {
    if localedef -i hu_HU -f UTF-8 "$workdir/locale/hu_HU.UTF-8" >/dev/null 2>&1; then
        hu_env=(LOCPATH="$workdir/locale" LC_ALL=hu_HU.UTF-8)
    else
        hu_env=(LANG=hu_HU.UTF-8 LC_CTYPE=C.UTF-8)
    fi
}
wine_hu() { env "${hu_env[@]}" "$wine" "$@"; }
wineserver=$(dirname "$wine")/wineserver64
[ -x "$wineserver" ] || wineserver=$(command -v wineserver || echo wineserver)

workdir=$(mktemp -d)
export HOME=$workdir/home WINEPREFIX=$workdir/prefix WINEDEBUG=-all
# No menu entries or file associations on the host, no installer of Mono or Gecko.
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
unset WINEPATH LC_ALL LC_MESSAGES
mkdir -p "$HOME" "$workdir/locale"

cleanup() {
    "$wineserver" -k 2>/dev/null
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    rm -rf "$workdir"
}
trap cleanup EXIT

# same WHAT EXPECTED ACTUAL: a check of two texts that shows both when they differ.
same() {
    [ "$2" = "$3" ] && return 0
    echo "    not so: $1" >&2
    echo "      expected: $(printf '%s' "$2" | head -c 300)" >&2
    echo "      shown:    $(printf '%s' "$3" | head -c 300)" >&2
    return 1
}

# win COMMAND...: runs a Windows command line in the prefix and prints its output with Unix
# line ends.
win() { wine_hu "$@" 2>/dev/null | tr -d '\r'; }
unix_path() { wine_hu winepath -u "$1" 2>/dev/null | tr -d '\r'; }

click() { # click WINDOW X Y [REPEAT]
    xdotool windowactivate --sync "$1" >/dev/null 2>&1
    xdotool mousemove --window "$1" "$2" "$3" click --repeat "${4:-1}" --delay 120 1
}

# copied WINDOW KEYS...: presses the keys that copy (after clearing the clipboard) and prints
# what reached the clipboard, with Unix line ends.
copied() {
    local window=$1
    shift
    printf '' | xclip -selection clipboard -i
    press "$window" "$@"
    local text=""
    for _ in $(seq 30); do
        sleep 0.1
        text=$(xclip -o -selection clipboard 2>/dev/null | tr -d '\r')
        [ -n "$text" ] && break
    done
    printf '%s' "$text"
}

# import waits for a click when it is given no window: a case that lost its window must fail,
# not hang, so every picture is taken of a named window within a time limit.
grab() { # grab WINDOW IMPORT_ARGUMENT...
    [ -n "$1" ] || { echo "    no window to picture" >&2; return 1; }
    local window=$1
    shift
    timeout 30 import -window "$window" "$@" 2>/dev/null
}

shot() { # shot NAME WINDOW
    [ -n "$shots" ] || return 0
    mkdir -p "$shots"
    sleep 0.3
    grab "$2" "$shots/$1.png"
    return 0
}

query() { sqlite3 "$database" "$1"; }
found_where() { echo "CIM LIKE '%$1%' OR DATUM LIKE '%$1%' OR VERS LIKE '%$1%'"; }

# A listing of the prefix's files, for what the uninstaller must leave as it was.
prefix_files() {
    (cd "$WINEPREFIX/drive_c" && find . | sort)
}

# start_from_shortcut: starts the program as its shortcut says, the shortcut's program in the
# shortcut's start folder (both read from the .lnk file); sets the caller's pid, whose exit
# status is the program's, and window.
start_from_shortcut() {
    (cd "$start_dir" && exec env "${hu_env[@]}" "$wine" "$program" 2>/dev/null) &
    pid=$!
    started+=("$pid")
    window=$(wait_window "$main_window") || { echo "    no main window" >&2; return 1; }
    sleep 0.5
}

# start_through_shell: starts the shortcut itself through the shell, as a click in the Start
# menu does (Wine's start gives back no exit status); sets window.
start_through_shell() {
    wine_hu start /unix "$shortcut" 2>/dev/null
    window=$(wait_window "$main_window") || { echo "    no main window" >&2; return 1; }
    sleep 0.5
}

# end_with_yes: closes the main window, answers Yes and waits for the end; status holds the
# exit status. Sets question_text to what the question box showed.
end_with_yes() {
    press "$window" alt+F4
    local question
    question=$(wait_window '^Figyelem:$') || return 1
    shot windows-exit "$question"
    question_text=$(copied "$question" ctrl+c)
    press "$question" Return
    wait_gone "$pid"
}

main_window='^Tarnivel összes költeménye:$'
product="Tarnivel összes költeménye"
term=szeptember

# ---- the cases, in order

# The setup stays small and carries every library its files load and none they do not.
case_package_holds_what_it_loads() {
    local size
    size=$(stat -c %s "$setup")
    check "setup at most 12 MB (is $size bytes)" test "$size" -le 12000000 || return 1
    local objdump=x86_64-w64-mingw32-objdump
    command -v $objdump >/dev/null || { cannot_check "$objdump missing"; return; }
    local unpacked=$workdir/unpacked
    mkdir -p "$unpacked"
    unzip -q "$archive" -d "$unpacked" || return 1
    local folder
    folder=$(find "$unpacked" -name Tarnivel.exe -printf '%h\n' | head -n1)
    check "Tarnivel.exe in the archive" test -n "$folder" || return 1
    local shipped imported missing unused
    shipped=$(cd "$folder" && find . -iname '*.dll' -printf '%f\n' | sort)
    imported=$(find "$folder" -iname '*.exe' -o -iname '*.dll' | while read -r file; do
        $objdump -p "$file" | sed -n 's/^\tDLL Name: //p'
    done | sort -u)
    # What Windows itself has: its libraries of system32 and the API sets.
    missing=$(comm -13 <(echo "$shipped" | tr 'A-Z' 'a-z' | sort) \
                       <(echo "$imported" | tr 'A-Z' 'a-z' | sort) |
              while read -r dll; do
                  [ -e "$WINEPREFIX/drive_c/windows/system32/$dll" ] || [[ $dll == api-ms-* ]] ||
                      echo "$dll"
              done)
    check "every imported library is shipped or part of Windows: missing $missing" \
        test -z "$missing" || return 1
    # The plugins are loaded by name, not imported; every other shipped library is imported.
    unused=$(comm -23 <(cd "$folder" && find . -maxdepth 1 -iname '*.dll' -printf '%f\n' | sort) \
                      <(echo "$imported" | sort))
    check "no library that nothing loads: $unused" test -z "$unused" || return 1
    echo "    setup $size bytes; unpacked $(du -sb "$folder" | cut -f1) bytes:" \
         "$(cd "$folder" && find . -type f -printf '%P %s\n' | sort | tr '\n' ',')" >&2
    rm -rf "$unpacked"
}

# The setup as a user starts it by hand: its window speaks Hungarian, and cancelling it on the
# first page (and confirming) ends it with status 1 and leaves the prefix as it was.
case_setup_cancelled_leaves_nothing() {
    local before
    before=$(prefix_files)
    wine_hu "$setup" 2>/dev/null &
    local setup_pid=$!
    started+=("$setup_pid")
    local wizard
    wizard=$(wait_window "^$product Telepítő\$") || return 1
    shot windows-setup "$wizard"
    press "$wizard" Escape
    sleep 1
    # The question whether to quit, with Yes (Igen) as its default button.
    xdotool key --clearmodifiers Return
    wait_gone "$setup_pid"
    check "cancelled setup ends with status 1 (was $status)" test "$status" = 1 || return 1
    timeout 120 "$wineserver" -w
    same "prefix as before" "$before" "$(prefix_files)"
}

case_silent_install() {
    files_before=$(prefix_files)
    wine_hu "$setup" /S || { echo "    setup ended with $?" >&2; return 1; }
    timeout 120 "$wineserver" -w
    local programs local_data
    programs=$(win cmd /c 'echo %APPDATA%\Microsoft\Windows\Start Menu\Programs')
    local_data=$(win cmd /c 'echo %LOCALAPPDATA%')
    shortcut=$(unix_path "$programs\\$product.lnk")
    check "shortcut in the Start menu" test -f "$shortcut" || return 1
    local fields target workdir icon
    fields=$(python3 "$here/lnk.py" "$shortcut")
    target=$(sed -n 's/^target=//p' <<<"$fields")
    workdir=$(sed -n 's/^workdir=//p' <<<"$fields")
    icon=$(sed -n 's/^icon=//p' <<<"$fields")
    same "shortcut's program" "$local_data\\Programs\\Tarnivel\\Tarnivel.exe" "$target" || return 1
    same "shortcut's start folder" "$local_data\\Tarnivel" "$workdir" || return 1
    same "shortcut's icon" "$target" "$icon" || return 1
    install_dir=$(unix_path "$local_data\\Programs\\Tarnivel")
    program=$(unix_path "$target")
    start_dir=$(unix_path "$workdir")
    start_in_prefix=./$(sed 's/^[A-Za-z]:\\//; s/\\/\//g' <<<"$workdir")
    check "program installed" test -f "$program" || return 1
    check "start folder made" test -d "$start_dir" || return 1
    # The entry among the installed programs, as the registry exports it.
    local key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnivel'
    wine_hu reg export "$key" 'C:\uninstall.reg' /y >/dev/null 2>&1
    local entry
    entry=$(iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/uninstall.reg" 2>/dev/null | tr -d '\r')
    rm -f "$WINEPREFIX/drive_c/uninstall.reg"
    check "uninstall entry exists" test -n "$entry" || return 1
    value() { sed -n "s/^\"$1\"=\"\(.*\)\"$/\1/p" <<<"$entry" | sed 's/\\\\/\\/g; s/\\"/"/g'; }
    same "entry's name" "$product" "$(value DisplayName)" || return 1
    same "entry's publisher" "Kerekes Bence" "$(value Publisher)" || return 1
    same "entry's version" "1.0.0" "$(value DisplayVersion)" || return 1
    same "entry's icon" "$target,0" "$(value DisplayIcon)" || return 1
    quiet_uninstall=$(value QuietUninstallString)
    local uninstaller=${quiet_uninstall%\" /S}
    uninstaller=${uninstaller#\"}
    check "quiet uninstall command ($quiet_uninstall)" test -f "$(unix_path "$uninstaller")" || return 1
    # A file of the user's in the start folder, which neither the program nor the
    # uninstaller may touch.
    echo "saját jegyzet" >"$start_dir/jegyzet.txt"
    start_dir_before=$(ls -lA --time-style=full-iso "$start_dir")
}

case_list_from_shortcut() {
    start_from_shortcut || return 1
    check "working copy in the start folder equals the database" \
        cmp -s "$start_dir/Tarnivel.db" "$database" || return 1
    shot windows-list "$window"
    # The window keeps its size: the window manager offers neither resizing nor maximising.
    local actions
    actions=$(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
    check "the window manager knows the window's actions" \
        grep -q _NET_WM_ACTION_CLOSE <<<"$actions" || return 1
    check "neither resizing nor maximising offered ($actions)" \
        eval '! grep -q -e _NET_WM_ACTION_RESIZE -e _NET_WM_ACTION_MAXIMIZE <<<"$actions"' || return 1
    # The titles of the first rows as drawn: OCR of the title column from the first row
    # (at 75 in the window under Wine, each next one 18 px lower).
    if command -v tesseract >/dev/null; then
        query "SELECT CIM FROM tbl_Data ORDER BY AZ LIMIT 3" >"$workdir/rows-expected.txt"
        grab "$window" -crop 400x54+25+66 +repage -colorspace Gray -resize 300% \
            "$workdir/rows.png" 2>/dev/null
        tesseract "$workdir/rows.png" - --psm 6 2>/dev/null >"$workdir/rows-read.txt"
        python3 "$here/textmatch.py" "$workdir/rows-expected.txt" "$workdir/rows-read.txt" \
            >"$workdir/rows-match.txt" ||
            { sed 's/^/    /' "$workdir/rows-match.txt" >&2; echo "    not so: first rows drawn" >&2; return 1; }
    else
        cannot_check "tesseract missing: the rows drawn are not read" || return 1
    fi
    # The same rows and their dates, cell by cell, through the clipboard.
    click "$window" 150 75
    local row expected shown
    for row in 0 1 2; do
        expected=$(query "SELECT CIM FROM tbl_Data ORDER BY AZ LIMIT 1 OFFSET $row")
        shown=$(copied "$window" ctrl+c)
        same "title of row $((row + 1))" "$expected" "$shown" || return 1
        expected=$(query "SELECT DATUM FROM tbl_Data ORDER BY AZ LIMIT 1 OFFSET $row")
        shown=$(copied "$window" Right ctrl+c)
        same "date of row $((row + 1))" "$expected" "$shown" || return 1
        press "$window" Left Down
    done
}

# The count is the one text here that no key copies: OCR of its label, whose left edge is at
# 240 on the page (250 in the window), whatever width the caption before it takes.
shown_count() {
    command -v tesseract >/dev/null || return 2
    local picture=$workdir/count.png
    grab "$window" -crop 120x26+246+298 +repage -colorspace Gray -resize 400% \
        "$picture" 2>/dev/null || return 2
    tesseract "$picture" - --psm 7 -c tessedit_char_whitelist=0123456789 2>/dev/null | tr -dc 0-9
}

case_search_shows_count() {
    press "$window" alt+l k
    click "$window" 300 156
    sleep 0.2
    xdotool type --delay 30 "$term"
    # On to the search button and press it.
    press "$window" Tab space
    sleep 1
    shot windows-search-result "$window"
    local where first shown
    where=$(found_where "$term")
    first=$(query "SELECT CIM FROM tbl_Data WHERE $where ORDER BY AZ LIMIT 1")
    shown=$(copied "$window" ctrl+c)
    same "first row found" "$first" "$shown" || return 1
    press "$window" alt+l k
    sleep 0.5
    shot windows-search-count "$window"
    local count
    count=$(shown_count)
    if [ $? -eq 2 ]; then
        cannot_check "tesseract missing: the count is not read" || return 1
    else
        same "count shown" "$(query "SELECT count(*) FROM tbl_Data WHERE $where")" "$count" || return 1
    fi
    press "$window" alt+l l
}

case_viewer_steps_through_found() {
    local where viewer shown
    where=$(found_where "$term")
    click "$window" 150 75 2
    viewer=$(wait_window '^ Találat:$') || return 1
    # The poem, copied whole from the viewer's text box.
    click "$viewer" 200 250
    shown=$(copied "$viewer" ctrl+a ctrl+c)
    same "viewer shows the first poem found" \
        "$(query "SELECT VERS FROM tbl_Data WHERE $where ORDER BY AZ LIMIT 1" | tr -d '\r')" \
        "$shown" || return 1
    # The navigator's Next, twice (its third button, at 253, 472 in the viewer).
    click "$viewer" 253 472
    sleep 0.3
    click "$viewer" 253 472
    sleep 0.3
    shot windows-viewer "$viewer"
    click "$viewer" 200 250
    shown=$(copied "$viewer" ctrl+a ctrl+c)
    same "viewer shows the third poem found" \
        "$(query "SELECT VERS FROM tbl_Data WHERE $where ORDER BY AZ LIMIT 1 OFFSET 2" | tr -d '\r')" \
        "$shown" || return 1
    press "$viewer" alt+F4
    sleep 0.5
    check "viewer closed" test -z "$(xdotool search --onlyvisible --name '^ Találat:$' 2>/dev/null)" ||
        return 1
    shown=$(copied "$window" ctrl+c)
    same "grid stands where the navigator left it" \
        "$(query "SELECT CIM FROM tbl_Data WHERE $where ORDER BY AZ LIMIT 1 OFFSET 2")" "$shown"
}

# The shell's "open" of each scheme the page uses goes to a handler of the test's own in this
# prefix, which writes the address into a file instead of starting a browser or a mail program.
register_open_handler() {
    local scheme
    for scheme in http https mailto; do
        wine_hu reg add "HKLM\\Software\\Classes\\$scheme\\shell\\open\\command" /ve /f \
            /d 'C:\windows\system32\cmd.exe /c echo %1>>C:\users\Public\opened.txt' >/dev/null 2>&1 ||
            return 1
    done
    opened=$WINEPREFIX/drive_c/users/Public/opened.txt
}

# opened_count N: waits up to ten seconds for the shell to have been given N addresses.
opened_count() {
    for _ in $(seq 50); do
        [ "$(wc -l <"$opened" 2>/dev/null)" = "$1" ] && return 0
        sleep 0.2
    done
    return 1
}

case_about_links_reach_the_shell() {
    register_open_handler || return 1
    press "$window" alt+l b
    sleep 0.5
    shot windows-about "$window"
    # The main web address, then the e-mail line, each clicked in the middle of its text once
    # the shell has taken the one before, as a user clicks again once the browser is up.
    click "$window" 345 327
    opened_count 1
    click "$window" 345 271
    opened_count 2
    local shown
    shown=$(tr -d '\r' <"$opened" 2>/dev/null | sed 's/ *$//')
    same "addresses given to the shell" \
        "https://www.example.com/"$'\n'"mailto:kerekes.bence@example.com" "$shown" || return 1
    press "$window" alt+l l
}

case_exit_with_yes() {
    end_with_yes || return 1
    local lines
    lines=$(grep -v -- '^---' <<<"$question_text")
    same "the exit question, its caption and its buttons" \
        "Figyelem:"$'\n'"Biztosan be kívánja fejezni a program használatát ?"$'\n'"&Igen   &Nem   " \
        "$lines" || return 1
    check "exit status 0 (was $status)" test "$status" = 0 || return 1
    check "working copy removed" test ! -e "$start_dir/Tarnivel.db" || return 1
    same "start folder as before" "$start_dir_before" \
        "$(ls -lA --time-style=full-iso "$start_dir")"
}

case_second_start_in_same_folder() {
    local pid window
    # The first through the shell: the shortcut gives it the start folder that the second,
    # started as the shortcut says, then finds taken.
    start_through_shell || return 1
    local first_window=$window
    check "the shell started it in the shortcut's start folder" \
        cmp -s "$start_dir/Tarnivel.db" "$database" || return 1
    (cd "$start_dir" && exec env "${hu_env[@]}" "$wine" "$program" 2>/dev/null) &
    local second=$!
    started+=("$second")
    local box text
    box=$(wait_window '^Tarnivel$') || { echo "    no message for the second start" >&2; return 1; }
    text=$(copied "$box" ctrl+c | grep -v -- '^---')
    same "the second start's message" "Tarnivel"$'\n'"Hiba történt - 2 !"$'\n'"OK   " "$text" ||
        return 1
    press "$box" Return
    wait_gone "$second"
    check "second start ends with status 1 (was $status)" test "$status" = 1 || return 1
    check "first run goes on" test -n "$(xdotool search --onlyvisible --name "$main_window")" ||
        return 1
    check "first run's working copy unchanged" cmp -s "$start_dir/Tarnivel.db" "$database" ||
        return 1
    window=$first_window
    press "$window" alt+F4
    local question
    question=$(wait_window '^Figyelem:$') || return 1
    press "$question" Return
    for _ in $(seq 100); do
        [ -e "$start_dir/Tarnivel.db" ] || break
        sleep 0.1
    done
    check "first run ended and removed its working copy" test ! -e "$start_dir/Tarnivel.db"
}

# The portable archive: unpacked anywhere, started from a folder the user can write. Wine's
# record of the libraries the process loads shows that it loads every library and plugin the
# folder holds, and each from the folder.
case_portable_archive_runs() {
    local folder=$workdir/portable here_dir=$workdir/portable-start loads=$workdir/loaddll.txt
    mkdir -p "$folder" "$here_dir"
    unzip -q "$archive" -d "$folder" || return 1
    local program
    program=$(find "$folder" -name Tarnivel.exe | head -n1)
    (cd "$here_dir" && exec env "${hu_env[@]}" WINEDEBUG=-all,+loaddll "$wine" "$program" 2>"$loads") &
    local pid=$! window
    started+=("$pid")
    window=$(wait_window "$main_window") || return 1
    sleep 0.5
    check "working copy in the start folder" cmp -s "$here_dir/Tarnivel.db" "$database" || return 1
    end_with_yes || return 1
    check "exit status 0 (was $status)" test "$status" = 0 || return 1
    check "start folder left empty" test -z "$(ls -A "$here_dir")" || return 1
    local shipped loaded unloaded
    shipped=$(cd "${program%/*}" && find . -iname '*.dll' -printf '%P\n' | tr 'A-Z/' 'a-z\\' | sort)
    # Lines such as: Loaded L"Z:\\...\\qwindows.dll" at ...: native, each backslash doubled.
    local where
    where=$(wine_hu winepath -w "${program%/*}" 2>/dev/null | tr -d '\r' | tr 'A-Z' 'a-z')
    loaded=$(sed -n 's/.*Loaded L"\([^"]*\)".*: native.*/\1/p' "$loads" | sed 's/\\\\/\\/g' |
             tr 'A-Z' 'a-z' |
             while read -r path; do
                 [ "${path#"$where"\\}" != "$path" ] && echo "${path#"$where"\\}"
             done | sort -u)
    unloaded=$(comm -23 <(echo "$shipped") <(echo "$loaded") | tr '\n' ' ')
    check "every library in the folder loaded from it; not loaded: $unloaded" test -z "$unloaded" ||
        return 1
    rm -rf "$folder" "$here_dir"
}

# While the program runs, neither the setup nor the uninstaller touches its folder: /S ends
# them with status 2. The uninstaller runs in place here (_?=), so that its status is its own.
case_setup_and_uninstall_wait_while_running() {
    local pid window
    start_from_shortcut || return 1
    local before
    before=$(cd "$install_dir" && find . -printf '%P %s %T@\n' | sort)
    wine_hu "$setup" /S
    local code=$?
    check "setup over the running program ends with status 2 (was $code)" test $code = 2 || return 1
    local uninstaller=${quiet_uninstall%\" /S}
    uninstaller=${uninstaller#\"}
    wine_hu "$(unix_path "$uninstaller")" /S "_?=${uninstaller%\\*}"
    code=$?
    check "uninstaller beside the running program ends with status 2 (was $code)" test $code = 2 ||
        return 1
    same "program folder untouched" "$before" \
        "$(cd "$install_dir" && find . -printf '%P %s %T@\n' | sort)" || return 1
    check "shortcut kept" test -f "$shortcut" || return 1
    end_with_yes || return 1
    check "exit status 0 (was $status)" test "$status" = 0
}

case_silent_uninstall() {
    # As the list of installed programs runs it, then the system's next start, at which
    # Windows removes the uninstaller's own copy in the temporary folder.
    local uninstaller=${quiet_uninstall%\" /S}
    wine_hu "${uninstaller#\"}" /S || { echo "    uninstaller ended with $?" >&2; return 1; }
    timeout 120 "$wineserver" -w
    wine_hu wineboot --restart >/dev/null 2>&1
    timeout 120 "$wineserver" -w
    check "program folder removed" test ! -e "$install_dir" || return 1
    check "shortcut removed" test ! -e "$shortcut" || return 1
    same "the user's file stays, and only it" "jegyzet.txt" "$(ls -A "$start_dir" 2>/dev/null)" ||
        return 1
    local keys
    keys=$(grep -i -l tarnivel "$WINEPREFIX"/*.reg)
    check "no registry key or value names the program: $keys" test -z "$keys" || return 1
    # Every file and folder is as before the setup, but for the user's file and the test's own
    # handler's record.
    local added
    added=$(comm -13 <(echo "$files_before") <(prefix_files) |
            grep -v -x -F -e "./users/Public/opened.txt" \
                -e "$start_in_prefix" -e "$start_in_prefix/jegyzet.txt")
    check "nothing else left: $(echo "$added" | tr '\n' ' ')" test -z "$added"
}

# After a case that failed, what it left running is ended, so that the next case starts on a
# desktop of its own: the programs it started, and what the shell started in this prefix.
end_leftovers() {
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null; done
    started=()
    wine_hu taskkill /f /im Tarnivel.exe >/dev/null 2>&1
    sleep 1
}

run_case() {
    if "$1"; then
        echo "PASS: $1"
        passed=$((passed + 1))
    else
        echo "FAIL: $1"
        failed=$((failed + 1))
        end_leftovers
    fi
}

missing=""
for tool in Xvfb openbox xdotool xclip import unzip sqlite3 python3 iconv; do
    command -v "$tool" >/dev/null || missing="$missing $tool"
done
[ -x "$wine" ] || missing="$missing wine64"
if [ -n "$missing" ]; then
    echo "missing:$missing"
    if [ -n "${CI:-}" ]; then echo "0 passed, 1 failed"; exit 1; fi
    echo "0 passed, 0 failed (nothing could run)"
    exit 0
fi

start_x_display
hungarian
env "${hu_env[@]}" "$top/tools/windows/wine-run.sh" "$wine" "$WINEPREFIX" "" --fresh || { echo "no Wine prefix"; exit 1; }

cases="package_holds_what_it_loads setup_cancelled_leaves_nothing silent_install
       list_from_shortcut search_shows_count viewer_steps_through_found
       about_links_reach_the_shell exit_with_yes second_start_in_same_folder
       portable_archive_runs setup_and_uninstall_wait_while_running silent_uninstall"
for name in $cases; do
    run_case "case_$name"
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
