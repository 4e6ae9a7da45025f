#!/usr/bin/env bash
# The display system the program chooses, with an X display (Xvfb) and a headless sway both
# running: Wayland where WAYLAND_DISPLAY names a compositor that answers, else X11; TAVIK_DISPLAY
# forces either; with neither display, one line and status 1. Each case ends with SIGTERM, and
# status 0, before the next starts.
source "$(dirname "$0")/lib.sh"
trap 'end_test; stop_display' EXIT

start_sway 640 480
sway_display=$WAYLAND_DISPLAY
start_display 640 480 || die "no X display"

# A socket that takes connections and never answers, and one that nobody listens on any more.
mute_socket=$work/mute
stale_socket=$work/stale
python3 -c '
import socket, sys, time
listening = socket.socket(socket.AF_UNIX)
listening.bind(sys.argv[1])
listening.listen()
stale = socket.socket(socket.AF_UNIX)
stale.bind(sys.argv[2])
stale.close()
print("ready", flush=True)
time.sleep(3600)' "$mute_socket" "$stale_socket" >"$work/mute.out" 2>&1 &
helper_pids+=($!)
wait_until 10 "the mute socket listens" grep -q '^ready' "$work/mute.out" || die "no mute socket"

# The X screen shows the saver once its white line is drawn on the black; Xvfb's own screen is
# plain black, as is the saver's before its first frame.
x_colours() { import -window root "$work/x.png" 2>/dev/null && colours_of "$work/x.png"; }
x_covers() { x_colours | grep -q ' #FFFFFF$'; }
x_untouched() { [[ $(x_colours) == "$((screen_width * screen_height)) #000000" ]]; }
sway_untouched() {
    screenshot "$work/sway.png" &&
        [[ $(colours_of "$work/sway.png") == "$((screen_width * screen_height)) #3F3F3F" ]]
}
covers() { if [[ $1 == wayland ]]; then saver_covers; else x_covers; fi; }
untouched() { if [[ $1 == wayland ]]; then sway_untouched; else x_untouched; fi; }

# WHAT | WHERE IT DRAWS | THE ENVIRONMENT, as env takes it
cases="
both displays named                 | wayland | WAYLAND_DISPLAY=$sway_display
TAVIK_DISPLAY=x11, both named       | x11     | WAYLAND_DISPLAY=$sway_display TAVIK_DISPLAY=x11
TAVIK_DISPLAY=wayland, both named   | wayland | WAYLAND_DISPLAY=$sway_display TAVIK_DISPLAY=wayland
a Wayland socket that answers none  | x11     | WAYLAND_DISPLAY=$mute_socket
a stale Wayland socket              | x11     | WAYLAND_DISPLAY=$stale_socket
no Wayland socket                   | x11     | WAYLAND_DISPLAY=$work/nowhere
"
while IFS='|' read -r what where environment; do
    [[ -n $what ]] || continue
    read -r what <<<"$what" && read -r where <<<"$where"
    other=$([[ $where == wayland ]] && echo x11 || echo wayland)
    wait_until 10 "[$what] both screens are untouched" untouched wayland && untouched x11
    # shellcheck disable=SC2086 # the case's words are env's arguments
    env $environment "$TAVIK_PROGRAM" /s 2>"$saver_errors" &
    saver_pid=$!
    wait_until 20 "[$what] the saver draws on $where" covers "$where"
    check "[$what] nothing on $other" yes "$(untouched "$other" && echo yes || echo no)"
    kill -TERM "$saver_pid"
    wait_saver_end "[$what] SIGTERM:" && check "[$what] exit status" 0 "$saver_exit"
    check "[$what] nothing on standard error" "" "$(cat "$saver_errors")"
done <<<"$cases"

# No display at all, or only ones that answer nothing: one line, the last one's, and status 1.
failures_table="
neither display      | -u DISPLAY -u WAYLAND_DISPLAY                | no display: neither WAYLAND_DISPLAY nor DISPLAY names one
a mute Wayland alone | -u DISPLAY WAYLAND_DISPLAY=$mute_socket       | no Wayland compositor answers
TAVIK_DISPLAY=wayland, a mute one | WAYLAND_DISPLAY=$mute_socket TAVIK_DISPLAY=wayland | no Wayland compositor answers
an X display nobody serves | -u WAYLAND_DISPLAY DISPLAY=$work/nowhere:0 | no X server answers
a mute Wayland, no X server | WAYLAND_DISPLAY=$mute_socket DISPLAY=$work/nowhere:0 | no X server answers
"
while IFS='|' read -r what environment message; do
    [[ -n $what ]] || continue
    read -r what <<<"$what" && read -r message <<<"$message"
    # shellcheck disable=SC2086
    env $environment "$TAVIK_PROGRAM" /s 2>"$saver_errors" &
    saver_pid=$!
    wait_saver_end "[$what]" && check "[$what] exit status" 1 "$saver_exit"
    check "[$what] what it says" "tavik: $message" "$(cat "$saver_errors")"
done <<<"$failures_table"

finish
