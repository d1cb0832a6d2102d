# The program on a scaled desktop (QT_SCALE_FACTOR, as a user at 125, 150 or 200 % has it):
# the main window, the viewer and the start-up failure's box centred by their frames as at
# 100 %, within a layout pixel, the window icon drawn at the screen's size, and a picture of
# every page, the viewer, the exit question and the failure box at each scale.

e2e_scales=${E2E_SCALES:-"1.25 1.5 2"}

# scaled SCALE LENGTH: a length in layout pixels in device pixels at the scale, rounded.
scaled() {
    awk -v s="$1" -v l="$2" 'BEGIN { printf "%d", l * s + 0.5 }'
}

# within_scaled SCALE START LENGTH AREA_START AREA_LENGTH: whether the centres are at most one
# layout pixel apart, and never less than the two device pixels a whole-pixel centre may miss
# by at 100 %.
within_scaled() {
    local limit
    limit=$(scaled "$1" 2)
    [ "$limit" -ge 4 ] || limit=4
    local difference=$(( (2 * $2 + $3) - (2 * $4 + $5) ))
    [ "${difference#-}" -le "$limit" ]
}

# frame_centred_at SCALE WINDOW: as frame_centred, at the scale.
frame_centred_at() {
    local x y w h left right top bottom ax ay aw ah
    read -r x y w h <<<"$(client_place "$2")"
    read -r left right top bottom <<<"$(frame_widths "$2")"
    read -r ax ay aw ah <<<"$(work_area)"
    check "the window manager reports the frame" test -n "$bottom" -a -n "$ah" || return 1
    local fx=$((x - left)) fy=$((y - top)) fw=$((w + left + right)) fh=$((h + top + bottom))
    check "frame centred across at $1 (frame x $fx width $fw, work area x $ax width $aw)" \
        within_scaled "$1" "$fx" "$fw" "$ax" "$aw" || return 1
    check "frame centred down at $1 (frame y $fy height $fh, work area y $ay height $ah)" \
        within_scaled "$1" "$fy" "$fh" "$ay" "$ah"
}

# own_large_display: a desktop of 2560 x 2048, as a monitor at 200 % has, for the rest of the
# case (the shared one would not hold a window at 200 %); it ends with the case's process.
own_large_display() {
    pids=()
    XVFB_SCREEN=2560x2048x24 start_x_display
    trap 'kill "${pids[@]}" 2>/dev/null' EXIT
}

case_scaled_windows_centred_with_their_frames() {
    local scale pid window viewer question
    own_large_display
    for scale in $e2e_scales; do
        QT_SCALE_FACTOR=$scale "$program" & pid=$!
        watch_place "$main_window" || { echo "    no main window at $scale" >&2; return 1; }
        window=$watched
        frame_centred_at "$scale" "$window" || return 1
        local icons="" size
        for size in 16 32 48 64 128 256; do icons="$icons $(scaled "$scale" "$size")"; done
        check "window icon drawn at the screen's sizes at $scale" wait_icon "$window" "${icons# }" \
            || return 1
        sleep 0.3
        shot "scaled-$scale-list" "$window"
        press "$window" alt+l k
        shot "scaled-$scale-search" "$window"
        press "$window" alt+l b
        shot "scaled-$scale-about" "$window"
        press "$window" alt+l l
        sleep 0.3
        # The third row of the grid: below the tab bar, the title row and two rows.
        double_click_row "$window" "$(scaled "$scale" 112)"
        watch_place '^ Találat:$' || { echo "    no viewer at $scale" >&2; return 1; }
        viewer=$watched
        frame_centred_at "$scale" "$viewer" || return 1
        shot "scaled-$scale-viewer" "$viewer"
        press "$viewer" alt+F4
        sleep 0.3
        press "$window" alt+F4
        question=$(wait_window '^Figyelem:$') || return 1
        shot "scaled-$scale-question"
        press "$question" Return
        wait_gone "$pid" || return 1
    done
}

case_scaled_startup_failure_box_centred() {
    local scale pid
    own_large_display
    mkdir Tarnivel.db
    for scale in $e2e_scales; do
        QT_SCALE_FACTOR=$scale "$program" & pid=$!
        watch_place '^Tarnivel$' || { echo "    no message box at $scale" >&2; return 1; }
        frame_centred_at "$scale" "$watched" || return 1
        shot "scaled-$scale-startup-failure"
        press "$watched" Return
        wait_gone "$pid" || return 1
        check "exit status 1 at $scale (was $status)" test "$status" = 1 || return 1
    done
}

# The same desktop scaled the X way, by the Xft.dpi resource (120, 144 and 192 dpi are 125, 150
# and 200 %): the main window and the viewer centred by their frames.
case_xft_dpi_windows_centred_with_their_frames() {
    local dpi scale pid window
    own_large_display
    for dpi in 120 144 192; do
        scale=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi
"
        "$program" & pid=$!
        watch_place "$main_window" || { echo "    no main window at $dpi dpi" >&2; return 1; }
        window=$watched
        frame_centred_at "$scale" "$window" || return 1
        double_click_row "$window" "$(scaled "$scale" 112)"
        watch_place '^ Találat:$' || { echo "    no viewer at $dpi dpi" >&2; return 1; }
        frame_centred_at "$scale" "$watched" || return 1
        press "$watched" alt+F4
        sleep 0.3
        end_with_yes || return 1
    done
}
