#!/usr/bin/env bash
# The program on the second screen of a display with two, the pointer on the first. As a hack
# (XScreenSaver runs one on every screen) it draws the saver on its screen as on any other, and a
# signal ends it with status 0. As `tavik /s` it covers its screen, holds the keyboard and the
# pointer, and hides the pointer; the table of input cases, given with the pointer on the first
# screen, keeps or ends it as on a display of one screen; and the pointer's arrival on its screen
# ends it, wherever it arrives.
source "$(dirname "$0")/lib.sh"
source "$x11_tests/../lib/input.sh"

start_two_screens 640 480 400 300

pointer_screen() {
    local X Y SCREEN WINDOW
    eval "$(xdotool getmouselocation --shell)"
    echo "$SCREEN"
}
check "the pointer at the start: on screen" 0 "$(pointer_screen)"

# --- hacks: the root window of the second screen, and a window on it ---

# hack_case WHAT WIDTH HEIGHT ARGS...: the program started with ARGS draws, in the window of
# WIDTH x HEIGHT at the second screen's top-left corner, exactly a frame of the simulated saver
# past the flat start; SIGTERM ends it with status 0 and nothing on standard error.
hack_case() {
    local what=$1 width=$2 height=$3 out=$TAVIK_OUT/screens-$1
    shift 3
    start_saver "$@"
    rm -rf "$out"
    screen_width=$width screen_height=$height \
        check_screen_is_frame "$what: the ${width}x${height} window" "$out" $((width / 8 + 10))
    check "$what: the pointer, meanwhile, on screen" 0 "$(pointer_screen)"
    kill -TERM "$saver_pid"
    wait_saver_end "$what:" || stop_saver
    check "$what: exit status" 0 "$saver_exit"
    check "$what: nothing on standard error" "" "$(cat "$saver_errors")"
}

hack_case "--root" 400 300 --root
start_window host 320 200
XSCREENSAVER_WINDOW=$(printf '0x%X' "$host_id") hack_case "XSCREENSAVER_WINDOW" 320 200 --root
stop_window host

# --- /s: the table of input cases, the pointer on the first screen ---

play_cases "${TAVIK_INPUT_CASES:?}" play_case
check "the pointer after the table: on screen" 0 "$(pointer_screen)"

# --- /s: the pointer comes to its screen, at the place it had on the other ---

start_case || die "the saver did not start: $(cat "$saver_errors")"
eval "$(xdotool getmouselocation --shell)"
xdotool mousemove --screen 1 "$X" "$Y"
wait_saver_end "the pointer arrives at $X,$Y:" || stop_saver
check "the pointer arrives at $X,$Y: exit status" 0 "$saver_exit"
check_after "the pointer arrives:"
check "the pointer after arriving: on screen" 1 "$(pointer_screen)"

finish
