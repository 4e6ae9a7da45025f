#!/usr/bin/env bash
# Input given to the running saver, case by case from tests/input-cases.txt (the table the
# simulated window system's tests play too), each from a fresh start: "keeps" cases leave it
# running, "ends" cases end it and give the taskbar back.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/../lib/input.sh"

# The probe sets the pointer to where it already is, which the system reports to the window
# under it, at the unchanged position.
nudge() { probe nudge >/dev/null; }

# run_case OUTCOME INPUT
run_case() {
    local outcome=$1 input=$2
    start_saver /s
    if ! wait_saver_covers; then
        fail "[$input] the saver did not start"
        return
    fi
    play "$input"
    if [[ $outcome == keeps ]]; then
        # A generous while for the input to arrive and be handled; the saver must outlive it.
        sleep 1.5
        check "[$input] still running" yes "$(saver_running && echo yes || echo no)"
        check "[$input] still covering the screen" "0,0,$screen_width,$screen_height" \
            "$(saver_window_rect)"
        check "[$input] taskbar still hidden" 0 "$(probe taskbar | value visible)"
        probe close >/dev/null
    fi
    if ! wait_saver_end "[$input]"; then
        stop_saver
        return
    fi
    [[ $outcome == ends ]] && check "[$input] ended with exit code" 0 "$saver_exit"
    check "[$input] taskbar visible afterwards" 1 "$(probe taskbar | value visible)"
}

start_session 1024 768
play_cases "${TAVIK_INPUT_CASES:?}" run_case

finish
