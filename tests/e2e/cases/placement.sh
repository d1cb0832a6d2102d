# Where the main window appears: its outer frame, title bar and borders included, centred on
# the work area, and in that place from the moment it is first on screen.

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

case_main_window_centred_with_its_frame() {
    "$program" & local pid=$!
    local window="" places="" place samples=0
    # From the first moment the window is on screen, every place it is seen at is kept.
    for _ in $(seq 1000); do
        [ -n "$window" ] \
            || window=$(xdotool search --onlyvisible --name "$main_window" 2>/dev/null | head -n1)
        if [ -n "$window" ]; then
            place=$(client_place "$window")
            [ "$place" = "${places##*|}" ] || places="$places|$place"
            samples=$((samples + 1))
            [ "$samples" -ge 60 ] && break
        fi
        sleep 0.01
    done
    [ -n "$window" ] || { echo "    no main window" >&2; return 1; }
    check "one place since it appeared (seen at$places)" test "$(echo "$places" | tr -cd '|')" = "|" \
        || return 1

    local x y w h left right top bottom ax ay aw ah
    read -r x y w h <<<"$(client_place "$window")"
    read -r left right top bottom <<<"$(frame_widths "$window")"
    read -r ax ay aw ah <<<"$(work_area)"
    check "the window manager reports the frame" test -n "$bottom" -a -n "$ah" || return 1
    check "a title bar in the frame (top $top)" test "$top" -gt 0 || return 1
    local fx=$((x - left)) fy=$((y - top)) fw=$((w + left + right)) fh=$((h + top + bottom))
    echo "    frame $fx,$fy ${fw}x$fh on work area $ax,$ay ${aw}x$ah" >&2
    check "frame centred across (x $fx, width $fw)" within_two "$fx" "$fw" "$ax" "$aw" || return 1
    check "frame centred down (y $fy, height $fh)" within_two "$fy" "$fh" "$ay" "$ah" || return 1
    shot main-centred
    kill "$pid"
}
