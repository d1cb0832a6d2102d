# The viewer marks the hits of the last search, in the real program.

# amber_pixels FILE: how many pixels of the picture have the marks' colour: much red, some
# green, next to no blue.
amber_pixels() {
    convert "$1" -depth 8 txt:- \
        | awk -F'[(),]' 'NR > 1 && $3 > 150 && $4 > 60 && $4 < 150 && $5 < 40 {n++}
                         END {print n + 0}'
}

close_viewer() {
    press "$1" alt+F4
    sleep 0.5
}

case_viewer_marks_search_hits() {
    "$program" & local pid=$!
    local window viewer amber
    window=$(wait_window "$main_window") || return 1
    sleep 0.5
    viewer=$(open_viewer "$window") || { echo "    no viewer" >&2; return 1; }
    sleep 0.5
    import -window "$viewer" before.png
    amber=$(amber_pixels before.png)
    check "nothing marked before a search ($amber amber pixels)" test "$amber" -lt 20 || return 1
    close_viewer "$viewer"

    enter_search_term "$window" csillag
    xdotool key --clearmodifiers Tab space
    sleep 0.5
    viewer=$(open_viewer "$window") || { echo "    no viewer after the search" >&2; return 1; }
    sleep 0.5
    import -window "$viewer" after.png
    shot viewer-marks "$viewer"
    amber=$(amber_pixels after.png)
    check "the hits of \"csillag\" marked ($amber amber pixels)" test "$amber" -ge 100 || return 1
    close_viewer "$viewer"
    kill "$pid"
}
