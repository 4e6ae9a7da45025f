#!/usr/bin/env bash
# What the program cannot run with, and a display that goes away under it: each ends it with one
# line on standard error and exit status 1, never with a signal (no core dump).
source "$(dirname "$0")/lib.sh"

# says_one_line WHAT: the program has ended with status 1 and one line that names it.
says_one_line() {
    local what=$1 lines
    check "$what: exit status" 1 "$saver_exit"
    lines=$(wc -l <"$saver_errors")
    check "$what: lines on standard error" 1 "$lines"
    check "$what: the line names the program" yes \
        "$(grep -q '^tavik: .' "$saver_errors" && echo yes || echo no)"
    echo "   ($(cat "$saver_errors"))"
}

# refused WHAT ARGS...: the program, run with ARGS, ends at once and says why.
refused() {
    local what=$1
    shift
    start_saver "$@"
    wait_saver_end "$what:" || stop_saver
    says_one_line "$what"
}

start_display 1024 768
refused "--window-id without an id" --window-id
refused "a window id that is not a number" --window-id 12ab
refused "window id 0" --window-id 0
refused "a window that does not exist" --window-id 0x7ffff0
XSCREENSAVER_WINDOW=junk refused "XSCREENSAVER_WINDOW that is not a window id" --root
XSCREENSAVER_WINDOW=0x7FFFF0 refused "XSCREENSAVER_WINDOW naming no window" --root
refused "an option a hack does not take" --root --fps
DISPLAY= refused "no display named, saver" /s
DISPLAY=:1999 refused "a display that does not exist, hack" --root

# lost WHAT ARGS...: the display goes while the program runs with ARGS.
lost() {
    local what=$1
    shift
    start_display 640 480
    start_saver "$@"
    # Running long enough to be past its start: drawing frames.
    wait_until 10 "$what: the program draws" picture_drawn
    stop_display
    wait_saver_end "$what:" || stop_saver
    says_one_line "$what"
}
picture_drawn() {
    screenshot "$work/shot.png" && [[ $(silver_box "$work/shot.png") ]]
}

stop_display
lost "the display lost, saver" /s
lost "the display lost, hack" --root

finish
