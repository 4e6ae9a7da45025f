#!/usr/bin/env bash
# `tavik --idle` in sway, which tells the idle time through org_kde_kwin_idle: the saver covers
# the screen after the idle time, a key ends it, and the next comes only after a whole idle period
# more; SIGTERM ends the watcher while its saver runs, and while it watches, and the watcher ends
# with the compositor.
source "$(dirname "$0")/lib.sh"
source "$wayland_tests/../lib/idle.sh"
trap 'stop_watcher; end_test' EXIT

start_sway 640 480
start_watcher
check_watches "the Wayland compositor's org_kde_kwin_idle"
wait_saver_starts "after the idle time"
wait_saver_covers && pass "the saver covers the screen"
before_key=$EPOCHREALTIME
key -k Escape
wait_saver_ends "a key ends the saver"
check_restarts_from_zero "$before_key"
wait_saver_covers && pass "the second saver covers the screen"
check_sigterm_ends_all "SIGTERM while the saver runs"

idle_seconds=600
start_watcher
check_watches "the Wayland compositor's org_kde_kwin_idle"
check_sigterm_ends_all "SIGTERM while it watches"

start_watcher
check_watches "the Wayland compositor's org_kde_kwin_idle"
stop_compositor
check_ends_with "sway ends" "tavik: the connection to the Wayland compositor is lost"

finish
