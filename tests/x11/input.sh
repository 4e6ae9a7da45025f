#!/usr/bin/env bash
# Input given to `tavik /s`, case by case from tests/input-cases.txt (the table the simulated
# window system and Wine play too), each from a fresh start: "keeps" cases leave it running and
# covering the screen, "ends" cases end it with status 0; either way the pointer shows again
# once it has ended.
source "$(dirname "$0")/lib.sh"
source "$x11_tests/../lib/input.sh"

# run_case OUTCOME INPUT
run_case() {
    local outcome=$1 input=$2
    start_saver /s
    if ! wait_saver_covers || ! wait_until 10 "[$input] the pointer is hidden" pointer_hidden; then
        fail "[$input] the saver did not start"
        stop_saver
        return
    fi
    play "$input"
    if [[ $outcome == keeps ]]; then
        # A generous while for the input to arrive and be handled; the saver must outlive it.
        sleep 1.5
        check "[$input] still running" yes "$(running)"
        check "[$input] still covering the screen" "0,0,$screen_width,$screen_height" \
            "$(probe window "$saver_pid" | value rect)"
        kill -TERM "$saver_pid"
    fi
    if ! wait_saver_end "[$input]"; then
        stop_saver
        return
    fi
    check "[$input] exit status" 0 "$saver_exit"
    check "[$input] the pointer shows afterwards" 1 "$(pointer_visible)"
}

start_display 1024 768
play_cases "${TAVIK_INPUT_CASES:?}" run_case

finish
