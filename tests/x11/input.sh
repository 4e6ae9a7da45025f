#!/usr/bin/env bash
# Input given to `tavik /s`, case by case from tests/input-cases.txt (the table the simulated
# window system and Wine play too), each from a fresh start: "keeps" cases leave it running and
# covering the screen, "ends" cases end it with status 0; either way the pointer shows again
# once it has ended.
source "$(dirname "$0")/lib.sh"
source "$x11_tests/../lib/input.sh"

start_case() {
    start_saver /s
    wait_saver_covers && wait_until 10 "the pointer is hidden" pointer_hidden
}
check_saving() {
    check "$1 still covering the screen" "0,0,$screen_width,$screen_height" \
        "$(probe window "$saver_pid" | value rect)"
}
close_saver() { kill -TERM "$saver_pid"; }
check_after() { check "$1 the pointer shows afterwards" 1 "$(pointer_visible)"; }

start_display 1024 768
play_cases "${TAVIK_INPUT_CASES:?}" play_case

finish
