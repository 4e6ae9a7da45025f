#!/usr/bin/env bash
# Under a window manager of a desktop (openbox) with a dock panel (tint2, kept above other
# windows), `tavik /s` covers the whole screen, the panel too, with the simulated saver's
# picture, and ends on input as it does without a window manager. CTest sets TAVIK_PROGRAM,
# TAVIK_MATCH (tavik-match), TAVIK_INPUT_CASES and TAVIK_OUT (pictures of failures go there).
set -uo pipefail
here=$(dirname "$0")
source "$here/../lib/checks.sh"
source "$here/../lib/display.sh"
source "$here/../lib/input.sh"
: "${TAVIK_PROGRAM:?}" "${TAVIK_MATCH:?}" "${TAVIK_INPUT_CASES:?}" "${TAVIK_OUT:?}"
tavik_match=$TAVIK_MATCH

out=$TAVIK_OUT/window-manager
rm -rf "$out"
mkdir -p "$out"
work=$(mktemp -d)
wm_pid=
panel_pid=
saver_pid=
saver_exit=
end_test() {
    local pid
    for pid in $saver_pid $panel_pid $wm_pid; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    stop_display
    rm -rf "$work"
}
trap end_test EXIT
# Their settings are the system's defaults, not those of whoever runs the test.
export HOME=$work XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache

start_display 1024 768
openbox >"$work/openbox.log" 2>&1 &
wm_pid=$!
wm_ready() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
wait_until 30 "openbox manages the screen" wm_ready || die "no window manager: $(cat "$work/openbox.log")"

# The panel's background colour is one the saver never draws (panel.tint2rc).
panel_pixels() {
    screenshot "$work/screen.png" &&
        convert "$work/screen.png" -fill black +opaque '#2060A0' -fill white -opaque '#2060A0' \
            -format '%[fx:round(mean*w*h)]' info:
}
panel_shown() { (($(panel_pixels) > 0)); }
panel_covered() { [[ $(panel_pixels) == 0 ]]; }

tint2 -c "$here/panel.tint2rc" >"$work/tint2.log" 2>&1 &
panel_pid=$!
wait_until 30 "the panel shows" panel_shown || die "no panel: $(cat "$work/tint2.log")"

start_saver() {
    "$TAVIK_PROGRAM" /s &
    saver_pid=$!
}
saver_running() { ! process_gone "$saver_pid"; }
# wait_saver_end WHAT: the saver's exit status goes to saver_exit.
wait_saver_end() {
    saver_exit=
    wait_until 10 "$1: the saver ends" process_gone "$saver_pid" || return 1
    saver_exit=0
    wait "$saver_pid" || saver_exit=$?
    saver_pid=
}
stop_saver() {
    kill "$saver_pid" 2>/dev/null
    wait "$saver_pid" 2>/dev/null
    saver_pid=
}

# --- the picture covers the panel ---

start_saver
wait_until 20 "the saver covers the panel" panel_covered
least_frame=$((screen_width / 8 + 10))
if wait_screen_is_frame "$out" "$least_frame"; then
    pass "the screen, panel and all, is the simulated frame $matched_frame"
else
    fail "no capture under the window manager is a simulated frame of $least_frame or more; see $out/expected.png (closest frame), actual.png and diff.png"
fi
check "the panel's pixels left on the screen" 0 "$(panel_pixels)"
check "the saver still runs after the captures" yes "$(saver_running && echo yes || echo no)"
stop_saver
wait_until 20 "the panel shows again after the saver" panel_shown

# --- input, as without a window manager ---

# run_case OUTCOME INPUT
run_case() {
    local outcome=$1 input=$2
    start_saver
    if ! wait_until 20 "[$input] the saver covers the panel" panel_covered; then
        stop_saver
        return
    fi
    play "$input"
    if [[ $outcome == keeps ]]; then
        # A generous while for the input to arrive and be handled; the saver must outlive it.
        sleep 1.5
        check "[$input] still running" yes "$(saver_running && echo yes || echo no)"
        check "[$input] the panel's pixels on the screen" 0 "$(panel_pixels)"
        stop_saver
    elif wait_saver_end "[$input]"; then
        check "[$input] exit status" 0 "$saver_exit"
    else
        stop_saver
    fi
    wait_until 20 "[$input] the panel shows again" panel_shown
}

# Cases of each kind: keys that the saver must get from the window manager (Alt is the one
# openbox binds most), a click that openbox sees first, a wheel, and a move.
play_cases "$TAVIK_INPUT_CASES" run_case \
    "key Tab" "key shift" "key alt" "click 1" "click 4" "mousemove_relative 1 0"

finish
