#!/usr/bin/env bash
# Input given to the running saver, case by case from tests/input-cases.txt (the table the
# simulated window system's tests play too), each from a fresh start: "keeps" cases leave it
# running, "ends" cases end it; either way the taskbar comes back once it has ended.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../lib/input.sh"

# The probe sets the pointer to where it already is, which the system reports to the window
# under it, at the unchanged position.
nudge() { probe nudge >/dev/null; }

start_case() { run_covering_saver; }
check_saving() {
    check "$1 still covering the screen" "0,0,$screen_width,$screen_height" "$(saver_window_rect)"
    check "$1 taskbar still hidden" 0 "$(probe taskbar | value visible)"
}
close_saver() { probe close >/dev/null; }
check_after() { check "$1 taskbar visible afterwards" 1 "$(probe taskbar | value visible)"; }

# Under Wine a key held down before the saver started does not count as held for it (the virtual
# desktop keeps the X focus, so Wine tells the new program's thread nothing of the keyboard's
# state): the cases that hold a key from before the start are the other sides' alone.
play_wine_case() {
    if [[ $2 == *" holding "* ]]; then
        echo "SKIPPED under Wine: [$2], a key held from before the start"
        return
    fi
    play_case "$@"
}

start_session 1024 768
play_cases "${TAVIK_INPUT_CASES:?}" play_wine_case

finish
