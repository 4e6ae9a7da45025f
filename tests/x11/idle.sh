#!/usr/bin/env bash
# `tavik --idle` on an X display, which tells the idle time through MIT-SCREEN-SAVER: the saver
# covers the screen after the idle time, a key ends it, and the next comes only after a whole
# idle period more; SIGTERM ends the watcher while its saver runs, and while it watches; the
# watcher ends with the X server. Where no session answers, it says so in one line and ends.
source "$(dirname "$0")/lib.sh"
source "$x11_tests/../lib/idle.sh"
trap 'stop_watcher; end_test' EXIT
unset WAYLAND_DISPLAY WAYLAND_SOCKET TAVIK_DISPLAY

nothing="tavik: no idle time to watch: no Wayland compositor with an idle protocol, no GNOME idle monitor and no X display answer"
while read -r variables; do
    status=0
    answer=$(env -u DISPLAY $variables "$TAVIK_PROGRAM" --idle 1 2>&1) || status=$?
    check "[${variables:-no display}] exit status" 1 "$status"
    check "[${variables:-no display}] its line" "$nothing" "$answer"
done <<EOF2

DISPLAY=:199.0
XDG_RUNTIME_DIR=$work WAYLAND_DISPLAY=tavik-nothing-here
EOF2

start_display 640 480 || die "no virtual display"
start_watcher
check_watches "the X server's MIT-SCREEN-SAVER"
wait_saver_starts "after the idle time"
wait_saver_covers && pass "the saver covers the screen and has the keyboard"
before_key=$EPOCHREALTIME
xdotool key Escape
wait_saver_ends "a key ends the saver"
check_restarts_from_zero "$before_key"
wait_saver_covers && pass "the second saver covers the screen and has the keyboard"
check_sigterm_ends_all "SIGTERM while the saver runs"

idle_seconds=600
start_watcher
check_watches "the X server's MIT-SCREEN-SAVER"
check_sigterm_ends_all "SIGTERM while it watches"

start_watcher
check_watches "the X server's MIT-SCREEN-SAVER"
display=$DISPLAY
stop_display
check_ends_with "the X server ends" "tavik: lost the connection to the X display $display"

finish
