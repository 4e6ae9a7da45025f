#!/usr/bin/env bash
# The command line decides as on Windows: the saver starts on "s", "S", "/s" or "/S" as the first
# argument (followed by more or not); anything else ends the program. Either way the start-up
# window shows first: 227 x 53, centred, with its caption, the button face's colour and the
# label's line of text at the top of the lower 34 rows, centred. --help shows no window.
source "$(dirname "$0")/lib.sh"

# The arguments, split at spaces, and what the program does with them.
cases=(
    "s|saves"
    "S|saves"
    "/s|saves"
    "/S|saves"
    "s 1234|saves"
    "|ends"
    "/c|ends"
    "/p 1234|ends"
    "-s|ends"
    "/s:1|ends"
    "/sx|ends"
    "saver|ends"
)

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

start_display 1024 768
for entry in "${cases[@]}"; do
    args=${entry%|*}
    outcome=${entry##*|}
    # shellcheck disable=SC2086 # the arguments are split at spaces on purpose
    answer=$(probe launch 20000 "$TAVIK_PROGRAM" $args)
    check_startup_window "$args" "$answer"
    if [[ $outcome == saves ]]; then
        check "[$args] the saver covers the screen" covers "$(value outcome <<<"$answer")"
        saver_pid=$(value pid <<<"$answer")
        # Not our child: its end shows as the process going.
        kill -TERM "$saver_pid"
        wait_until 10 "[$args] the saver ends on SIGTERM" process_gone "$saver_pid"
        saver_pid=
    else
        check "[$args] the program ends" exit "$(value outcome <<<"$answer")"
        check "[$args] exit status" 0 "$(value exit <<<"$answer")"
    fi
done

answer=$(probe launch 20000 "$TAVIK_PROGRAM" --help)
check "[--help] no window" 0 "$(value startup.seen <<<"$answer")"
check "[--help] exit status" 0 "$(value exit <<<"$answer")"
usage=$("$TAVIK_PROGRAM" --help)
check "[--help] the usage names --window-id" yes "$([[ $usage == *--window-id* ]] && echo yes || echo no)"

finish
