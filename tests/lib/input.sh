# The table of input cases (tests/input-cases.txt), played on a real display with xdotool.
# Sourced after checks.sh.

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
