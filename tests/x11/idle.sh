#!/usr/bin/env bash
# `tavik --idle` on an X display, which tells the idle time through MIT-SCREEN-SAVER: the saver
# covers the screen after the idle time, a key ends it, and the next comes only after a whole
# idle period more; SIGTERM ends the watcher while its saver runs, and while it watches; the
# watcher ends with the X server. Where no session answers, it says so in one line and ends. One
# started while the X server is stopped says that it waits for it, and watches once it goes on.
source "$(dirname "$0")/lib.sh"
source "$x11_tests/../lib/idle.sh"
# A stopped server takes no signal to end before it goes on.
trap '[[ -z $xvfb_pid ]] || kill -CONT "$xvfb_pid"; stop_watcher; end_test' EXIT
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

# As one started with a busy desktop: the server is stopped as the watcher starts.
waiting="tavik: waiting for the X server to answer"
idle_seconds=2
kill -STOP "$xvfb_pid"
start_watcher
wait_until 20 "the server stopped: the watcher says what it waits for" \
    grep -qxF "$waiting" "$watcher_err"
check "the server stopped: the watcher watches nothing yet" "" "$(cat "$watcher_out")"
kill -CONT "$xvfb_pid"
check_watches "the X server's MIT-SCREEN-SAVER"
wait_saver_starts "the server gone on"
check "the server gone on: the watcher's lines" "$waiting" "$(cat "$watcher_err")"
: >"$watcher_err"
check_sigterm_ends_all "the server gone on: SIGTERM while the saver runs"

idle_seconds=600
start_watcher
check_watches "the X server's MIT-SCREEN-SAVER"
display=$DISPLAY
stop_display
check_ends_with "the X server ends" "tavik: lost the connection to the X display $display"

finish
