#!/usr/bin/env bash
# idle-watch.sh [kwin]: `tavik --idle` in sway, which tells the idle time through
# org_kde_kwin_idle, or in KWin, which tells it through ext-idle-notify-v1: the saver covers the
# screen after the idle time, a key ends it, and the next comes only after a whole idle period
# more; SIGTERM ends the watcher while its saver runs, and while it watches, and the watcher ends
# with the compositor. In KWin the key comes through its fake input, connected from the start.
source "$(dirname "$0")/lib.sh"
source "$wayland_tests/../lib/idle.sh"
trap 'stop_watcher; end_test' EXIT

if [[ ${1:-} == kwin ]]; then
    start_kwin 640 480
    start_pointer
    idle_protocol=ext-idle-notify-v1
    compositor=KWin
    escape() { kwin_key 1; }
    # KWin times the idle time with Qt's coarse timers, which may fire up to 5 % early.
    idle_early_ms=$((idle_seconds * 1000 / 20))
else
    start_sway 640 480
    idle_protocol=org_kde_kwin_idle
    compositor=sway
    escape() { key -k Escape; }
fi
start_watcher
check_watches "the Wayland compositor's $idle_protocol"
wait_saver_starts "after the idle time"
wait_saver_covers && pass "the saver covers the screen"
before_key=$EPOCHREALTIME
escape
wait_saver_ends "a key ends the saver"
check_restarts_from_zero "$before_key"
wait_saver_covers && pass "the second saver covers the screen"
check_sigterm_ends_all "SIGTERM while the saver runs"

idle_seconds=600
start_watcher
check_watches "the Wayland compositor's $idle_protocol"
check_sigterm_ends_all "SIGTERM while it watches"

start_watcher
check_watches "the Wayland compositor's $idle_protocol"
stop_compositor
check_ends_with "$compositor ends" "tavik: the connection to the Wayland compositor is lost"

finish
