#!/usr/bin/env bash
# The program as an XScreenSaver hack. Given a window (--window-id, or --root with
# $XSCREENSAVER_WINDOW, or the root window itself), it draws the saver there at once, at that
# window's size, and follows the window when it is resized; it creates, maps, restyles and grabs
# nothing, and asks that window for nothing but its structure's changes. A signal ends it at
# once with status 0, and so does the window's end.
source "$(dirname "$0")/lib.sh"

readonly structure_notify=0x20000 # StructureNotifyMask

start_display 1024 768

# wait_window_is_frame WHAT WIDTH HEIGHT: the window at the top-left corner shows, pixel for
# pixel, a frame of the simulated saver on a screen of its size, past the flat start.
wait_window_is_frame() {
    local what=$1 out=$TAVIK_OUT/hack-$1
    rm -rf "$out"
    screen_width=$2 screen_height=$3 \
        check_screen_is_frame "$what: the ${2}x${3} window" "$out" $(($2 / 8 + 10))
}

# The display before the program starts: the windows on it, and the state of the one given.
toplevels=
window_before=
note_display() {
    toplevels=$(probe toplevels | value toplevels)
    window_before=$(probe attributes "$1")
}

# Nothing of the display changed but the window's pixels and the program's own event selection.
check_untouched() {
    local what=$1 window=$2 before=$window_before now
    now=$(probe attributes "$window")
    check "$what: the window's state" "$(grep -v '^events=' <<<"$before")" \
        "$(grep -v '^events=' <<<"$now")"
    check "$what: events asked of the window, by every client" "$structure_notify" \
        "$(value events <<<"$now")"
    check "$what: windows on the screen" "$toplevels" "$(probe toplevels | value toplevels)"
    local grabs
    grabs=$(probe grabs)
    check "$what: keyboard" free "$(value keyboard <<<"$grabs")"
    check "$what: pointer" free "$(value pointer <<<"$grabs")"
    check "$what: the pointer shows" 1 "$(pointer_visible)"
}

# follows WIDTH HEIGHT: the window's picture, WIDTH x HEIGHT at the top-left corner, has the
# landscape's line in its last column and the bicycle around its middle column.
follows() {
    local shot=$work/resized.png box left right middle=$(($1 / 2))
    screenshot "$shot" "$1" "$2" || return 1
    box=$(silver_box "$shot") || return 1
    IFS=, read -r left _ right _ <<<"$box"
    ((left >= middle - 30 && right <= middle + 20 && $(white_in_column "$shot" $(($1 - 1))) > 0))
}

resized_to() {
    xdotool windowsize "$host_id" "$1" "$2"
    wait_until 10 "resized to ${1}x${2}: the picture follows" follows "$1" "$2" &&
        pass "resized to ${1}x${2}: the line reaches the new right edge, the bicycle the new middle"
    check "resized to ${1}x${2}: still running" yes "$(running)"
}

# ends_on_signal SIGNAL NUMBER WINDOW: the signal makes the program let go of the display at
# once, within one tick and a margin (released_ms); then it ends with status 0 (saver_exit).
# XScreenSaver's daemon draws the next hack on the same window as soon as it has sent it.
ends_on_signal() {
    local answer released
    answer=$(probe signal "$2" "$saver_pid" "$3")
    check "$1: lets go of the display" 1 "$(value released <<<"$answer")"
    released=$(value released_ms <<<"$answer")
    check "$1: within 100 ms (took ${released:-?} ms)" yes \
        "$( ((${released:-1000} <= 100)) && echo yes || echo no)"
    wait_saver_end "$1:" || stop_saver
    check "$1: exit status" 0 "$saver_exit"
}

# wait_drawn WIDTH HEIGHT: the program has started drawing in the window at the top-left corner.
drawn() { screenshot "$work/drawn.png" "$1" "$2" && silver_box "$work/drawn.png" >/dev/null; }
wait_drawn() { wait_until 20 "the program draws in the window" drawn "$1" "$2"; }

# --- --window-id: a preview window, resized ---

start_window host 725 407
note_display "$host_id"
start_saver --window-id "$host_id"
wait_drawn 725 407
wait_window_is_frame "--window-id" 725 407
check_untouched "--window-id" "$host_id"
resized_to 400 300
resized_to 1000 600
resized_to 1000 250
ends_on_signal SIGTERM 15 "$host_id"
check "--window-id: nothing on standard error" "" "$(cat "$saver_errors")"
stop_window host

# --- --root with the daemon's variable; the window's end ends the program ---

start_window host 800 600
note_display "$host_id"
XSCREENSAVER_WINDOW=$(printf '0x%X' "$host_id") start_saver --root
wait_drawn 800 600
wait_window_is_frame "XSCREENSAVER_WINDOW" 800 600
check_untouched "XSCREENSAVER_WINDOW" "$host_id"
probe destroy "$host_id"
wait_saver_end "the window destroyed:" || stop_saver
check "the window destroyed: exit status" 0 "$saver_exit"
check "the window destroyed: nothing on standard error" "" "$(cat "$saver_errors")"
stop_window host

# --- --root without it: the root window ---

root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
note_display "$root"
start_saver -root
wait_drawn 1024 768
wait_window_is_frame "-root" 1024 768
check_untouched "-root" "$root"
ends_on_signal SIGINT 2 "$root"
check "-root: nothing on standard error" "" "$(cat "$saver_errors")"

finish
