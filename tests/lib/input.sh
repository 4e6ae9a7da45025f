# The table of input cases (tests/input-cases.txt), played on a real display with xdotool.
# Sourced after checks.sh.

# hold KEY, release KEY: a key held down from before the saver starts ("... holding KEY"), and let
# go once the case is over.
hold() { xdotool keydown "$1"; }
release() { xdotool keyup "$1"; }

# play INPUT: the case's input, in xdotool's words, given to the display. xdotool moves by 0, 0
# without the display reporting anything: nothing moved. The test defines `nudge`, which makes
# its window system report a move at the unchanged position, as one does when a window appears
# under the pointer.
play() {
    local verb x y
    read -r verb x y <<<"$1"
    case $verb in
    key) xdotool key "$x" ;;
    click) xdotool click "$x" ;;
    mousemove_relative)
        if [[ $x == 0 && $y == 0 ]]; then
            nudge
        else
            xdotool mousemove_relative -- "$x" "$y" # "--": y may be negative
        fi
        ;;
    *) die "unknown input in the table: $1" ;;
    esac
}

# play_cases TABLE FUNCTION [INPUT...]: calls FUNCTION OUTCOME INPUT for each case of the table,
# or for only the cases whose input is one of INPUT.
play_cases() {
    local table=$1 run=$2 outcome input cases=0
    shift 2
    while read -r outcome input; do
        [[ -z $outcome || $outcome == \#* ]] && continue
        [[ $outcome == keeps || $outcome == ends ]] || die "unknown outcome in the table: $outcome"
        if (($# > 0)) && ! printf '%s\n' "$@" | grep -qxF -- "$input"; then
            continue
        fi
        "$run" "$outcome" "$input"
        cases=$((cases + 1))
    done <"$table"
    ((cases > 0 && ($# == 0 || cases == $#))) || die "the table $table has $cases of the $# cases asked for"
    echo "$cases cases played"
}

# play_case OUTCOME INPUT: one case of the table, from a fresh start of the saver: a "keeps" case
# leaves it running for a generous while after the input, an "ends" case ends it with exit
# status 0. The test defines how its window system shows that:
#   start_case        starts the saver and waits until input reaches it; false when it did not
#   check_saving WHAT checks, after the while, that it still saves as it did
#   close_saver       ends from outside a saver that kept running, as the system would
#   check_after WHAT  checks what must hold once the saver has ended
# and saver_running, wait_saver_end (which puts the exit status in saver_exit) and stop_saver.
play_case() {
    local outcome=$1 input=$2 held=
    [[ $input == *" holding "* ]] && held=${input##* holding }
    [[ -z $held ]] || hold "$held"
    play_started_case "$outcome" "$input"
    [[ -z $held ]] || release "$held"
}

play_started_case() {
    local outcome=$1 input=$2
    if ! start_case; then
        fail "[$input] the saver did not start"
        stop_saver
        return
    fi
    play "$input"
    if [[ $outcome == keeps ]]; then
        sleep 1.5
        check "[$input] still running" yes "$(saver_running && echo yes || echo no)"
        check_saving "[$input]"
        close_saver
    fi
    if ! wait_saver_end "[$input]"; then
        stop_saver
        return
    fi
    check "[$input] exit status" 0 "$saver_exit"
    check_after "[$input]"
}
