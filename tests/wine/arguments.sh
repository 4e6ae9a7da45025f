#!/usr/bin/env bash
# The command line decides: the saver starts on "s", "S", "/s" or "/S" as the first argument
# (quoted or followed by more); anything else ends the program. Either way the start-up window
# shows first, centred, with its caption and a 227 x 53 client area.
source "$(dirname "$0")/lib.sh"

# The shared table of command-line cases: "saves" or "ends", then the tail after the program's
# quoted path between brackets, verbatim but for \t, a tab.
: "${TAVIK_COMMAND_LINE_CASES:?}"
outcomes=()
tails=()
while read -r outcome written; do
    [[ -z $outcome || $outcome == \#* ]] && continue
    tail=${written#*[}
    tail=${tail%]*}
    outcomes+=("$outcome")
    tails+=("${tail//\\t/$'\t'}")
done <"$TAVIK_COMMAND_LINE_CASES"
((${#outcomes[@]} > 0)) || die "no cases in $TAVIK_COMMAND_LINE_CASES"

# check_startup_window CASE ANSWER: the first sight of the start-up window, from probe launch.
check_startup_window() {
    local args=$1 answer=$2 rect left top right bottom
    check "[$args] start-up window seen" 1 "$(value startup.seen <<<"$answer")"
    check "[$args] start-up client area" "0,0,227,53" "$(value startup.client <<<"$answer")"
    check "[$args] start-up caption bar" 1 "$(value startup.caption <<<"$answer")"
    rect=$(value startup.rect <<<"$answer")
    IFS=, read -r left top right bottom <<<"$rect"
    local width=$((right - left)) height=$((bottom - top))
    check "[$args] start-up window centred" \
        "$(((screen_width - width) / 2)),$(((screen_height - height) / 2))" "$left,$top"
}

start_session 1024 768
program=$(windows_path "$TAVIK_SCR")
for i in "${!outcomes[@]}"; do
    outcome=${outcomes[i]}
    tail=${tails[i]}
    args="${tail//$'\t'/\\t}" # the case as the table writes it, for the checks' names
    answer=$(probe launch 20000 "$program" "$tail")
    check_startup_window "$args" "$answer"
    if [[ $outcome == saves ]]; then
        check "[$args] the saver covers the screen" covers "$(value outcome <<<"$answer")"
    else
        check "[$args] the program ends" exit "$(value outcome <<<"$answer")"
        check "[$args] exit code" 0 "$(value exit <<<"$answer")"
    fi
    # A saver still running is ended from outside, so that the next case starts alone.
    if [[ $(probe window | value found) == 1 ]]; then
        close_saver_window "[$args]"
    fi
    check "[$args] taskbar visible afterwards" 1 "$(probe taskbar | value visible)"
done

finish
