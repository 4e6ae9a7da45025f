#!/usr/bin/env bash
# Input given to the running saver, case by case from tests/input-cases.txt (the table the
# simulated window system's tests play too), each from a fresh start: "keeps" cases leave it
# running, "ends" cases end it and give the taskbar back.
source "$(dirname "$0")/lib.sh"

# play INPUT: the case's input, in xdotool's words, given to the real display.
play() {
    local verb x y
    read -r verb x y <<<"$1"
    case $verb in
    key) xdotool key "$x" ;;
    click) xdotool click "$x" ;;
    mousemove_relative)
        if [[ $x == 0 && $y == 0 ]]; then
            # xdotool moves by 0, 0 without the system reporting anything: nothing moved. The
            # probe sets the pointer to where it already is, which the system does report to the
            # window under it, at the unchanged position.
            probe nudge >/dev/null
        else
            xdotool mousemove_relative -- "$x" "$y" # "--": y may be negative
        fi
        ;;
    *) die "unknown input in the table: $1" ;;
    esac
}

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
cases=0
while read -r outcome input; do
    [[ -z $outcome || $outcome == \#* ]] && continue
    [[ $outcome == keeps || $outcome == ends ]] || die "unknown outcome in the table: $outcome"
    run_case "$outcome" "$input"
    cases=$((cases + 1))
done <"${TAVIK_INPUT_CASES:?}"
((cases > 0)) || die "no input cases in $TAVIK_INPUT_CASES"
echo "$cases cases played"

finish
