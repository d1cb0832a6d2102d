# The focus after page changes and the grid's row keys, as a person meets them in the real
# program.

# The search box's text as a screen reader reads it.
search_text() {
    /usr/bin/python3 "$here/a11y.py" text "Tarnivel összes költeménye:" "Keresendő kifejezés"
}

case_menu_page_change_puts_focus_in_search_box() {
    has_a11y || { echo "    (no AT-SPI here: skipped)" >&2; return 0; }
    local pid window
    start_main || return 1
    enter_search_term "$window" szeptember
    # The search button, clicked with the mouse: the list page comes to the front.
    xdotool mousemove --window "$window" 300 203 click 1
    sleep 0.5
    press "$window" alt+l k
    sleep 0.3
    xdotool type --delay 30 "tavasz"
    sleep 0.3
    local text
    text=$(search_text)
    check "typing after the menu's Keresés replaces the term (box holds '$text')" \
        test "$text" = "tavasz" || return 1
    kill "$pid"
}

case_grid_keys_reach_the_ends() {
    has_a11y || { echo "    (no AT-SPI here: skipped)" >&2; return 0; }
    local pid window
    start_main || return 1
    # From the tabs into the grid, to the last poem, and one step past it.
    press "$window" Tab ctrl+End Down
    sleep 0.3
    # A double click on the title row opens the viewer on the current row.
    local viewer
    viewer=$(open_viewer "$window" 57) || { echo "    no viewer" >&2; return 1; }
    sleep 0.5
    local title expected
    title=$(/usr/bin/python3 "$here/a11y.py" labels " Találat:")
    title=${title%%$'\n'*}
    expected=$(sqlite3 "$database" "SELECT CIM FROM tbl_Data ORDER BY AZ DESC LIMIT 1")
    check "viewer shows the last poem ($title)" test "$title" = "$expected" || return 1
    local name state
    for name in "Következő rekord" "Utolsó rekord"; do
        state=$(/usr/bin/python3 "$here/a11y.py" enabled " Találat:" "$name")
        check "$name disabled at the end (enabled: $state)" test "$state" = no || return 1
    done
    for name in "Első rekord" "Előző rekord"; do
        state=$(/usr/bin/python3 "$here/a11y.py" enabled " Találat:" "$name")
        check "$name enabled at the end (enabled: $state)" test "$state" = yes || return 1
    done
    press "$viewer" alt+F4
    kill "$pid"
}
