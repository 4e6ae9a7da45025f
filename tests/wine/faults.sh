#!/usr/bin/env bash
# Faults from outside while the saver runs. The Windows session ends, or the program is told to
# close: either way the taskbar comes back. The screen resolution changes: the saver keeps
# running, covers the new screen and goes on drawing to its new right edge.
source "$(dirname "$0")/lib.sh"

start_running_saver() {
    run_covering_saver || die "the saver did not start"
    check "$1: taskbar hidden while saving" 0 "$(probe taskbar | value visible)"
}

# ends_cleanly WHAT: the saver ends with exit code 0 and the taskbar shows.
ends_cleanly() {
    wait_saver_end "$1:" || stop_saver
    check "$1: exit code" 0 "$saver_exit"
    check "$1: taskbar visible afterwards" 1 "$(probe taskbar | value visible)"
}

session_ends() {
    start_running_saver "session end"
    local answer
    answer=$(probe endsession)
    check "session end: query delivered" 1 "$(value query.delivered <<<"$answer")"
    check "session end: the saver lets the session end" 1 "$(value query.answer <<<"$answer")"
    check "session end: end delivered" 1 "$(value end.delivered <<<"$answer")"
    # The system may end the process as soon as WM_ENDSESSION has returned: by then the
    # taskbar must be back.
    check "session end: taskbar back when WM_ENDSESSION returns" 1 \
        "$(probe taskbar | value visible)"
    ends_cleanly "session end"
}

closed_from_outside() {
    start_running_saver "WM_CLOSE"
    check "WM_CLOSE: posted" 1 "$(probe close | value posted)"
    ends_cleanly "WM_CLOSE"
}

# white_in_column FILE X: how many pixels of column X are white.
white_in_column() {
    convert "$1" -crop "1x$(identify -format %h "$1")+$2+0" +repage txt:- | grep -ci '#FFFFFF'
}

# picture_changed BEFORE LATER: takes the screenshot LATER; true when it differs from BEFORE.
picture_changed() {
    screenshot "$2" && ! compare -metric AE "$1" "$2" null: 2>/dev/null
}

# resolution_changes_to WIDTH HEIGHT: the saver follows the screen to its new size.
resolution_changes_to() {
    local what="resolution ${1}x${2}" out=$TAVIK_OUT/faults
    mkdir -p "$out"
    check "$what: changed" 0 "$(probe display "$1" "$2" | value result)"
    screen_width=$1
    screen_height=$2
    wait_until 20 "$what: the saver covers the new screen" saver_covers
    check "$what: saver still running" yes "$(saver_running && echo yes || echo no)"
    # The landscape grows or shrinks with the window: its line reaches the new right edge, and
    # the next frames keep coming.
    local shot=$out/resized-${1}x${2}.png white
    screenshot "$shot"
    white=$(white_in_column "$shot" $(($1 - 1)))
    check "$what: the line reaches the right edge" yes "$( ((white > 0)) && echo yes || echo no)"
    wait_until 20 "$what: the picture goes on" picture_changed "$shot" "$out/later.png" &&
        pass "$what: the picture goes on"
}

resolution_changes() {
    start_running_saver "resolution"
    resolution_changes_to 800 600
    resolution_changes_to 1024 768
    xdotool key shift
    ends_cleanly "resolution"
}

start_session 1024 768
session_ends
closed_from_outside
resolution_changes

finish
