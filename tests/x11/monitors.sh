#!/usr/bin/env bash
# `tavik /s` on one X screen split into monitors: RandR 1.5's, laid out with `xrandr
# --setmonitor`; Xinerama's heads where RandR is off; the whole screen where both are. It covers
# the whole screen with black and runs the saver on one monitor, the one --output names, else the
# primary, else the first: that monitor shows, pixel for pixel, the simulated saver's frame at
# the monitor's size, and a key ends it with status 0. An --output no monitor has is one line and
# status 1. While it runs the cover follows the screen's size, and the saver ends, with status 0,
# when its monitor goes. Under a window manager that gives a full-screen window one monitor, the
# saver's is the one it takes.
source "$(dirname "$0")/lib.sh"

# lay_out WIDTH HEIGHT MONITOR...: a display of that size split into monitors, each
# NAME=WIDTHxHEIGHT+LEFT+TOP, the primary one's name after a *. The first takes the screen's
# output, so that RandR lists no monitor of its own for the whole screen.
lay_out() {
    local width=$1 height=$2 output=screen monitor geometry
    shift 2
    stop_display
    start_display "$width" "$height" || die "no display of ${width}x${height}"
    monitors=("$@")
    for monitor in "$@"; do
        # xrandr takes a size in millimetres too: one each way will do.
        geometry=$(sed -E 's#^([0-9]+)x([0-9]+)#\1/1x\2/1#' <<<"${monitor#*=}")
        xrandr --setmonitor "${monitor%%=*}" "$geometry" "$output" >"$work/xrandr" 2>&1 ||
            die "xrandr: $monitor: $(cat "$work/xrandr")"
        output=none
    done
}

# heads WIDTH HEIGHT XVFB-OPTION...: a display whose monitors only Xinerama tells; monitors
# must say what it will.
heads() {
    stop_display
    start_display "$@" || die "no display with $*"
}

# monitor NAME: the monitor's WIDTH HEIGHT LEFT TOP, as the layout gives them.
monitor() {
    local entry
    for entry in "${monitors[@]}"; do
        [[ ${entry%%=*} == "$1" || ${entry%%=*} == "*$1" ]] || continue
        [[ ${entry#*=} =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || die "bad monitor $entry"
        echo "${BASH_REMATCH[@]:1}"
        return 0
    done
    die "no monitor $1 in ${monitors[*]}"
}

# lit_outside WIDTH HEIGHT LEFT TOP: how many pixels of the screen outside that rectangle are
# not black.
lit_outside() {
    screenshot "$work/whole.png" "$screen_width" "$screen_height" 0 0 &&
        convert "$work/whole.png" -fill black \
            -draw "rectangle $3,$4 $(($3 + $1 - 1)),$(($4 + $2 - 1))" \
            -fill white +opaque black -format '%[fx:round(mean*w*h)]' info:
}

# check_saver_on WHAT NAME: the saver's picture is on monitor NAME, and nothing is anywhere else.
check_saver_on() {
    local width height left top out=$TAVIK_OUT/monitors-$1
    read -r width height left top <<<"$(monitor "$2")"
    rm -rf "$out"
    screen_width=$width screen_height=$height screen_left=$left screen_top=$top \
        check_screen_is_frame "$1: monitor $2, ${width}x${height} at $left,$top" "$out" \
        $((width / 8 + 10))
    check "$1: lit pixels elsewhere" 0 "$(lit_outside "$width" "$height" "$left" "$top")"
}

# saver_case WHAT NAME [ARGS...]: `tavik ARGS /s` covers the screen with the saver on monitor
# NAME, and a key ends it with status 0 and nothing on standard error.
saver_case() {
    local what=$1 name=$2
    shift 2
    start_saver "$@" /s
    wait_saver_covers || die "$what: the saver did not start: $(cat "$saver_errors")"
    check_saver_on "$what" "$name"
    xdotool key a
    wait_saver_end "$what: a key:" || stop_saver
    check "$what: exit status" 0 "$saver_exit"
    check "$what: standard error" "" "$(cat "$saver_errors")"
}

# unknown_case WHAT NAMES: --output with a name no monitor has ends at once with status 1 and a
# line that names the monitors there are.
unknown_case() {
    start_saver --output NOWHERE /s
    wait_saver_end "$1: --output NOWHERE:" || stop_saver
    check "$1: --output NOWHERE: exit status" 1 "$saver_exit"
    check "$1: --output NOWHERE: standard error" \
        "tavik: there is no output named NOWHERE; there are $2" "$(cat "$saver_errors")"
}

# --- the table of layouts ---

lay_out 1280 480 A=640x480+0+0 B=640x480+640+0
saver_case "side by side" A
saver_case "side by side, --output B" B --output B
unknown_case "side by side" "A, B"

lay_out 1040 480 A=640x480+0+0 B=400x300+640+100
saver_case "different sizes, --output B" B --output B

lay_out 640 960 A=640x480+0+0 '*B=640x480+0+480'
saver_case "one above the other, B primary" B

heads 640 480 +xinerama -extension RANDR -screen 1 400x300x24
monitors=(0=640x480+0+0 1=400x300+0+0) # Xvfb puts every head at 0,0
saver_case "Xinerama, --output 1" 1 --output 1
unknown_case "Xinerama" "0, 1"

heads 640 480 -extension RANDR
monitors=(screen=640x480+0+0)
saver_case "neither RandR nor Xinerama" screen
unknown_case "neither RandR nor Xinerama" screen

# --- changes while it runs ---

# B takes the screen's left half and A, which has the screen's output, the right half. With the
# output off and the screen shrunk to B, A is gone: the saver keeps running, on the smaller screen.
# The pointer stays where it is, on B: a screen that shrinks under it moves it.
lay_out 1280 480 A=640x480+640+0 B=640x480+0+0
xdotool mousemove 320 240
start_saver --output B /s
wait_saver_covers || die "the saver did not start: $(cat "$saver_errors")"
xrandr --output screen --off --fb 640x480 >"$work/xrandr" 2>&1 ||
    die "xrandr cannot shrink the screen: $(cat "$work/xrandr")"
screen_width=640
wait_until 20 "the cover follows the screen to 640x480" saver_covers
check "the screen shrunk: the saver runs" yes "$(running)"
check_saver_on "the screen shrunk" B

xrandr --delmonitor B >"$work/xrandr" 2>&1 || die "xrandr cannot take B away: $(cat "$work/xrandr")"
wait_saver_end "its monitor gone:" || stop_saver
check "its monitor gone: exit status" 0 "$saver_exit"
check "its monitor gone: standard error" "" "$(cat "$saver_errors")"

# --- under a window manager ---

# openbox makes a full-screen window cover one monitor; asked for no other place, it takes the
# saver's, though the pointer is on B.
lay_out 1280 480 A=640x480+0+0 B=640x480+640+0
start_openbox
saver_on_a() {
    local answer
    answer=$(probe window "$saver_pid")
    [[ $(value rect <<<"$answer") == 0,0,640,480 && $(value viewable <<<"$answer") == 1 &&
        $(value focus <<<"$answer") == 1 ]]
}
start_saver --output A /s
wait_until 20 "under openbox, the saver covers monitor A" saver_on_a ||
    die "the saver did not start: $(cat "$saver_errors")"
screen_width=640 screen_height=480 \
    check_screen_is_frame "under openbox: monitor A" "$TAVIK_OUT/monitors-openbox" 90
xdotool key a
wait_saver_end "under openbox: a key:" || stop_saver
check "under openbox: exit status" 0 "$saver_exit"

finish
