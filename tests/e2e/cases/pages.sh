# The search page, the viewer and what a screen reader finds, in the real program.

has_a11y() { [ -n "${E2E_A11Y:-}" ]; }

# expected_count TERM: the rows whose title, date or text contain TERM, counted on the
# database file itself.
expected_count() {
    sqlite3 "$database" "SELECT count(*) FROM tbl_Data WHERE CIM LIKE '%$1%' OR DATUM LIKE '%$1%' OR VERS LIKE '%$1%'"
}

case_search_shows_count() {
    local pid window
    start_main || return 1
    # The term, then on to the search button.
    enter_search_term "$window" szeptember
    xdotool key --clearmodifiers Tab space
    sleep 0.5
    shot search-result "$window"
    if has_a11y; then
        local shown expected
        expected=$(expected_count szeptember)
        shown=$(/usr/bin/python3 "$here/a11y.py" after "Tarnivel összes költeménye:" "Keresés eredménye /találat/:")
        check "count shown ($shown) equals the rows found ($expected)" test "$shown" = "$expected" || return 1
    fi
    kill "$pid"
}

case_viewer_opens_on_double_clicked_row() {
    local pid window
    start_main || return 1
    # The third row of the grid: below the tab bar, the title row and two rows.
    local viewer
    viewer=$(open_viewer "$window") || { echo "    no viewer" >&2; return 1; }
    check "viewer icon in all six sizes" wait_icon "$viewer" "16 32 48 64 128 256" || return 1
    shot viewer "$viewer"
    if has_a11y; then
        local title expected
        title=$(/usr/bin/python3 "$here/a11y.py" labels " Találat:")
        title=${title%%$'\n'*}
        expected=$(sqlite3 "$database" "SELECT CIM FROM tbl_Data ORDER BY AZ LIMIT 1 OFFSET 2")
        check "viewer shows the third poem ($title)" test "$title" = "$expected" || return 1
        local unnamed
        unnamed=$(/usr/bin/python3 "$here/a11y.py" unnamed " Találat:")
        check "every viewer control has a name: $unnamed" test -z "$unnamed" || return 1
    fi
    press "$viewer" alt+F4
    sleep 0.5
    check "viewer closed" test -z "$(xdotool search --onlyvisible --name '^ Találat:$' 2>/dev/null)" || return 1
    check "main window still there" kill -0 "$pid" || return 1
    kill "$pid"
}

case_every_control_has_a_name() {
    has_a11y || { echo "    (no AT-SPI here: skipped)" >&2; return 0; }
    local pid window
    start_main || return 1
    local page unnamed
    for page in l k b; do
        press "$window" alt+l "$page"
        sleep 0.3
        unnamed=$(/usr/bin/python3 "$here/a11y.py" unnamed "Tarnivel összes költeménye:")
        check "every control has a name on page $page: $unnamed" test -z "$unnamed" || return 1
    done
    kill "$pid"
}
