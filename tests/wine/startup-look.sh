#!/usr/bin/env bash
# The start-up window as it shows on the screen: button face all over but for the label's line
# of text, which lies in the lower 34 rows below 19 empty ones, at their top, centred. The
# simulated window system's test of the same look is Saver/StartupWindow.LooksAsDescribed.
source "$(dirname "$0")/lib.sh"

start_session 1024 768
program=$(windows_path "$TAVIK_SCR")

# The window lives until the start-up tick, a tenth of a second after the form was created; under
# Wine its drawing reaches the screen in batches, for a few milliseconds before it goes, and on
# some runs not at all: the program may meet its tick before Wine has copied its paint. Runs
# follow one another until one shows the window painted (the probe's look).
for attempt in $(seq 10); do
    answer=$(probe launch 20000 "$program" "")
    [[ -n $(value look.size <<<"$answer") ]] && break
done
echo "$answer"
check "the program ends" exit "$(value outcome <<<"$answer")"
check "the start-up window seen painted (run $attempt)" 227x53 "$(value look.size <<<"$answer")"
IFS=, read -r left top right bottom <<<"$(value look.ink <<<"$answer")"
if [[ -n $bottom ]]; then
    check "19 empty rows above the label" yes "$( ((top >= 19)) && echo yes || echo "no: $top")"
    check "the label's line at the top of its 34 rows" yes \
        "$( ((top <= 19 + 8 && bottom <= 52 && bottom - top >= 6)) && echo yes ||
            echo "no: rows $top..$bottom")"
    # The line's box is centred; its letters' ink may lie a few pixels to one side of the box
    # (the space a letter keeps after itself), by less than a letter's width.
    check "the line centred" yes "$( ((left - (226 - right) <= 8 && (226 - right) - left <= 8)) &&
        echo yes || echo "no: margins $left and $((226 - right))")"
fi
face=$(value look.face_percent <<<"$answer")
check "the rest in the button-face colour" yes "$( ((${face:-0} >= 80)) && echo yes || echo "no: $face%")"

finish
