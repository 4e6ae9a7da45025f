#!/usr/bin/env bash
# The command line decides as on Windows: the saver starts on "s", "S", "/s" or "/S" as the first
# argument (followed by more or not); anything else ends the program. The cases are the shared
# table's (tests/command-line-cases.txt), each command line split into arguments as the Windows
# program splits it. Either way the start-up window shows first: 227 x 53, centred, with its
# caption, the button face's colour and the label's line of text at the top of the lower 34
# rows, centred. --help shows no window.
source "$(dirname "$0")/lib.sh"

# check_startup_window ARGS ANSWER: the start-up window as the probe caught it.
check_startup_window() {
    local args=$1 answer=$2 left top right bottom
    check "[$args] start-up window seen" 1 "$(value startup.seen <<<"$answer")"
    check "[$args] start-up window centred, 227 x 53" \
        "$(((screen_width - 227) / 2)),$(((screen_height - 53) / 2)),$(((screen_width - 227) / 2 + 227)),$(((screen_height - 53) / 2 + 53))" \
        "$(value startup.rect <<<"$answer")"
    check "[$args] caption" "Tavik v1.0 Dasko Morvel" "$(value startup.caption <<<"$answer")"
    check "[$args] the label's top row" 19 "$(value startup.label_top <<<"$answer")"
    check "[$args] pixels above the label not in the button face" 0 \
        "$(value startup.other_above_label <<<"$answer")"
    check "[$args] the text's darkest pixel: the window text's black" 0 \
        "$(value startup.darkest <<<"$answer")"
    # A line of 26 characters, at the top of the label and centred across the window.
    local ink
    ink=$(value startup.ink <<<"$answer")
    check "[$args] the label has a line of text" yes "$( ((ink >= 500)) && echo yes || echo no)"
    IFS=, read -r left top right bottom <<<"$(value startup.ink_box <<<"$answer")"
    check "[$args] the text starts on the label's top line" yes \
        "$( ((top >= 19 && top < 25 && bottom <= 40)) && echo yes || echo no)"
    check "[$args] the text is centred (left and right margins $left, $((227 - right)))" yes \
        "$( ((left - (227 - right) <= 2 && (227 - right) - left <= 2)) && echo yes || echo no)"
}

# launch ARGS...: the probe's answer for a run of the program. The start-up window shows for a
# tenth of a second, and a loaded machine may keep the probe from looking during that time: a
# run where it did not see the window is tried again, twice at the most.
launch() {
    local attempt pid
    for attempt in 1 2 3; do
        answer=$(probe launch 20000 "$TAVIK_PROGRAM" "$@")
        [[ $(value startup.seen <<<"$answer") == 1 ]] && return
        pid=$(value pid <<<"$answer")
        [[ -n $pid ]] && kill -TERM "$pid" && wait_until 10 "a run's saver ends" process_gone "$pid"
        echo "the start-up window went unseen on run $attempt"
    done
}

start_display 1024 768
cases=0
while read -r outcome words; do
    eval "arguments=($words)"
    args="${arguments[*]}"
    launch "${arguments[@]}" </dev/null
    check_startup_window "$args" "$answer"
    if [[ $outcome == saves ]]; then
        check "[$args] the saver covers the screen" covers "$(value outcome <<<"$answer")"
        saver_pid=$(value pid <<<"$answer")
        # Not a child of this shell: its end shows as the process going.
        kill -TERM "$saver_pid"
        wait_until 10 "[$args] the saver ends on SIGTERM" process_gone "$saver_pid"
        saver_pid=
    else
        check "[$args] the program ends" exit "$(value outcome <<<"$answer")"
        check "[$args] exit status" 0 "$(value exit <<<"$answer")"
    fi
    cases=$((cases + 1))
done < <("${TAVIK_COMMAND_LINES:?}")
((cases > 0)) || die "no command-line cases"
echo "$cases cases played"

answer=$(probe launch 20000 "$TAVIK_PROGRAM" --help 2>/dev/null)
check "[--help] no window" 0 "$(value startup.seen <<<"$answer")"
check "[--help] exit status" 0 "$(value exit <<<"$answer")"
usage=$("$TAVIK_PROGRAM" --help)
check "[--help] the usage names --window-id" yes "$([[ $usage == *--window-id* ]] && echo yes || echo no)"

finish
