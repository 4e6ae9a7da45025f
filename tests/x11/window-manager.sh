#!/usr/bin/env bash
# Under a window manager of a desktop (openbox) with a dock panel (tint2, kept above other
# windows), `tavik /s` covers the whole screen, the panel too, with the simulated saver's
# picture, with the window manager holding it full screen, above the others and focused; and it
# ends on input as it does without a window manager.
source "$(dirname "$0")/lib.sh"
source "$x11_tests/../lib/input.sh"

out=$TAVIK_OUT/window-manager
rm -rf "$out"
mkdir -p "$out"

start_display 1024 768
start_openbox

# The panel's background colour is one the saver never draws (panel.tint2rc).
panel_pixels() {
    screenshot "$work/screen.png" &&
        convert "$work/screen.png" -fill black +opaque '#2060A0' -fill white -opaque '#2060A0' \
            -format '%[fx:round(mean*w*h)]' info:
}
panel_shown() { (($(panel_pixels) > 0)); }
panel_covered() { [[ $(panel_pixels) == 0 ]]; }

tint2 -c "$x11_tests/panel.tint2rc" >"$work/tint2.log" 2>&1 &
helper_pids+=($!)
wait_until 30 "the panel shows" panel_shown || die "no panel: $(cat "$work/tint2.log")"

# --- the picture covers the panel ---

start_saver /s
wait_until 20 "the saver covers the panel" panel_covered
# The window manager holds the window's state: full screen, above the others, and focused.
window=$(probe window "$saver_pid")
check "the window manager's states for the saver" \
    "_NET_WM_STATE_ABOVE _NET_WM_STATE_FULLSCREEN" \
    "$(tr ' ' '\n' <<<"$(value states <<<"$window")" | grep -E 'FULLSCREEN|ABOVE' | sort | xargs)"
check "the saver has the keyboard focus" 1 "$(value focus <<<"$window")"
least_frame=$((screen_width / 8 + 10))
check_screen_is_frame "the screen, panel and all" "$out" "$least_frame"
check "the panel's pixels left on the screen" 0 "$(panel_pixels)"
check "the saver still runs after the captures" yes "$(running)"
stop_saver
wait_until 20 "the panel shows again after the saver" panel_shown

# --- input, as without a window manager ---

start_case() {
    start_saver /s
    wait_until 20 "the saver covers the panel" panel_covered
}
check_saving() { check "$1 the panel's pixels on the screen" 0 "$(panel_pixels)"; }
close_saver() { kill -TERM "$saver_pid"; }
check_after() { wait_until 20 "$1 the panel shows again" panel_shown; }

# Cases of each kind: keys that the saver must get from the window manager (Alt is the one
# openbox binds most), a click that openbox sees first, a wheel, and a move.
play_cases "$TAVIK_INPUT_CASES" play_case \
    "key Tab" "key shift" "key alt" "click 1" "click 4" "mousemove_relative 1 0"

finish
