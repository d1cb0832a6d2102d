# Where the windows appear: each outer frame, title bar and borders included, centred on the
# work area, and in that place from the moment the window is first on screen.

# client_place WINDOW: the client area's "x y width height" on the screen.
client_place() {
    xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
        /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}'
}

# frame_widths WINDOW: the window manager's "left right top bottom" frame widths.
frame_widths() {
    xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ','
}

# work_area: the current desktop's work area as "x y width height".
work_area() {
    local desktop
    desktop=$(xprop -root _NET_CURRENT_DESKTOP | sed -n 's/.*= *//p')
    xprop -root _NET_WORKAREA | sed -n 's/.*= *//p' | tr -d ',' \
        | awk -v d="${desktop:-0}" '{print $(4 * d + 1), $(4 * d + 2), $(4 * d + 3), $(4 * d + 4)}'
}

# within_two START LENGTH AREA_START AREA_LENGTH: whether the centres are at most 2 px apart
# (in half pixels, so that odd lengths count exactly).
within_two() {
    local difference=$(( (2 * $1 + $2) - (2 * $3 + $4) ))
    [ "${difference#-}" -le 4 ]
}

# watch_place REGEX: waits for the window and follows its place for about a second from the
# moment it is on screen; sets `watched` to the window and `places` to every place seen.
watch_place() {
    local place samples=0
    watched=""
    places=""
    for _ in $(seq 1000); do
        [ -n "$watched" ] \
            || watched=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
        if [ -n "$watched" ]; then
            place=$(client_place "$watched")
            [ "$place" = "${places##*|}" ] || places="$places|$place"
            samples=$((samples + 1))
            [ "$samples" -ge 60 ] && return 0
        fi
        sleep 0.01
    done
    [ -n "$watched" ]
}

# frame_centred WINDOW: the window stayed where it first appeared, and its outer frame is
# centred on the work area.
frame_centred() {
    check "one place since it appeared (seen at$places)" test "$(echo "$places" | tr -cd '|')" = "|" \
        || return 1
    local x y w h left right top bottom ax ay aw ah
    read -r x y w h <<<"$(client_place "$1")"
    read -r left right top bottom <<<"$(frame_widths "$1")"
    read -r ax ay aw ah <<<"$(work_area)"
    check "the window manager reports the frame" test -n "$bottom" -a -n "$ah" || return 1
    check "a title bar in the frame (top $top)" test "$top" -gt 0 || return 1
    local fx=$((x - left)) fy=$((y - top)) fw=$((w + left + right)) fh=$((h + top + bottom))
    check "frame centred across (frame x $fx width $fw, work area x $ax width $aw)" \
        within_two "$fx" "$fw" "$ax" "$aw" || return 1
    check "frame centred down (frame y $fy height $fh, work area y $ay height $ah)" \
        within_two "$fy" "$fh" "$ay" "$ah"
}

case_main_window_centred_with_its_frame() {
    "$program" & local pid=$!
    watch_place "$main_window" || { echo "    no main window" >&2; return 1; }
    frame_centred "$watched" || return 1
    shot main-centred
    kill "$pid"
}

case_viewer_centred_with_its_frame() {
    local pid window
    start_main || return 1
    # The first row of the grid: below the tab bar and the title row.
    double_click_row "$window" 76
    watch_place '^ Találat:$' || { echo "    no viewer" >&2; return 1; }
    frame_centred "$watched" || return 1
    shot viewer-centred
    kill "$pid"
}

# caption_width WINDOW: how wide the caption's ink is in the window's title bar: the pixels in
# which the bar differs from itself with the caption taken away. An elided caption ("T… el")
# comes out narrower than the whole one.
caption_width() {
    local x y w h left right top bottom name
    read -r x y w h <<<"$(client_place "$1")"
    read -r left right top bottom <<<"$(frame_widths "$1")"
    local bar="$((w + left + right))x$top+$((x - left))+$((y - top))"
    name=$(xdotool getwindowname "$1")
    import -window root -crop "$bar" +repage ../caption-with.png 2>/dev/null
    xdotool set_window --name " " "$1"
    sleep 0.5
    import -window root -crop "$bar" +repage ../caption-without.png 2>/dev/null
    xdotool set_window --name "$name" "$1"
    convert ../caption-with.png ../caption-without.png -compose difference -composite \
        -threshold 10% -trim -format %w info: 2>/dev/null
}

# A start-up failure's box is centred by its outer frame, as the main window is, and is wide
# enough for its title bar to show the caption whole, as wide as a window that surely is.
case_startup_failure_box_centred_with_whole_caption() {
    mkdir Tarnivel.db
    "$program" & local pid=$!
    watch_place '^Tarnivel$' || { echo "    no message box" >&2; return 1; }
    local box=$watched
    frame_centred "$box" || return 1
    xdotool windowactivate --sync "$box" >/dev/null 2>&1
    sleep 0.3
    local shown
    shown=$(caption_width "$box")
    shot startup-failure-box
    press "$box" Return
    wait_gone "$pid"
    check "exit status 1 (was $status)" test "$status" = 1 || return 1
    xmessage -title Tarnivel -geometry 400x60+0+0 " " 2>/dev/null & local reference=$!
    local window whole
    window=$(wait_window '^Tarnivel$') || { kill "$reference"; return 1; }
    xdotool windowactivate --sync "$window" >/dev/null 2>&1
    sleep 0.3
    whole=$(caption_width "$window")
    kill "$reference"
    check "a caption seen in the reference title bar" test "$whole" -gt 20 || return 1
    check "caption shown whole ($shown px of ink, $whole px when surely whole)" \
        test "$shown" -ge "$((whole - 1))"
}
