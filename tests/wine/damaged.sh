#!/usr/bin/env bash
# A damaged window description: the program reports the damage, naming its line, in a message
# box, shows no window of its own, and once the report is dismissed ends with exit code 1 (no
# crash, so no crash dialog holding it).
source "$(dirname "$0")/lib.sh"
: "${TAVIK_DAMAGED_SCR:?}" "${TAVIK_DAMAGED_LINE:?}"

report_shown() { [[ $(probe dialog Tavik | value found) == 1 ]]; }

start_session 1024 768
launched=$(mktemp)
timeout 120 wine "$TAVIK_PROBE" launch 60000 "$(windows_path "$TAVIK_DAMAGED_SCR")" " /s" \
    >"$launched" 2>/dev/null &
launcher=$!

if wait_until 30 "the error report appears" report_shown; then
    check "the report's text" \
        "form description, line $TAVIK_DAMAGED_LINE: unterminated string" \
        "$(probe dialog Tavik | value text)"
    xdotool key Return
fi
wait "$launcher"
answer=$(tr -d '\r' <"$launched")
rm -f "$launched"
check "main window never shown" 0 "$(value startup.seen <<<"$answer")"
check "the program ends" exit "$(value outcome <<<"$answer")"
check "exit code" 1 "$(value exit <<<"$answer")"
check "report gone" 0 "$(probe dialog Tavik | value found)"

finish
