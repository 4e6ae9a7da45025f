#!/usr/bin/env bash
# Input given to `tavik /s`, case by case from tests/input-cases.txt (the table the simulated
# window system and Wine play too), each from a fresh start: "keeps" cases leave it running and
# covering the screen, "ends" cases end it with status 0; either way, once it has ended, it has
# written nothing to standard error and the pointer shows again.
source "$(dirname "$0")/lib.sh"
source "$x11_tests/../lib/input.sh"

start_display 1024 768
play_cases "${TAVIK_INPUT_CASES:?}" play_case

finish
