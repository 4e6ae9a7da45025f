#!/usr/bin/env bash
# `tavik --idle` in GNOME's compositor, a headless mutter on a session bus of its own, which tells
# the idle time through org.gnome.Mutter.IdleMonitor. While a stand-in for GNOME's session
# manager says that idling is inhibited (as while a video plays), no saver comes. Once it is not,
# the saver comes after the idle time over a window that had the focus: mutter's log of its focus and geometry says that it is not held
# back but put on top with the focus, over the whole output, and a key from mutter's remote
# desktop ends it. The next comes only after a whole idle period more; SIGTERM ends the watcher
# and its saver. A watcher started while mutter or the session bus does not answer waits for it,
# and says so; the watcher ends when mutter leaves the bus.
if [[ -z ${TAVIK_OWN_BUS:-} ]]; then
    TAVIK_OWN_BUS=1 exec dbus-run-session -- bash "$0" "$@" 2> >(grep -v 'fd limit' >&2)
fi
source "$(dirname "$0")/lib.sh"
source "$wayland_tests/../lib/idle.sh"
: "${TAVIK_GNOME_KEYS:?}" "${TAVIK_SESSION_MANAGER:?}"
trap 'stop_watcher; end_test' EXIT

# start_mutter WIDTH HEIGHT: mutter on one virtual monitor of that size, as whoever runs the test:
# the session bus is theirs. Its log tells of focus, window states and geometry.
start_mutter() {
    export XDG_RUNTIME_DIR=$work/gnome-runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    (cd "$XDG_RUNTIME_DIR" && MUTTER_DEBUG=focus,window-state,geometry exec mutter --headless \
        --wayland --no-x11 --virtual-monitor "${1}x${2}" --wayland-display wayland-1) \
        >"$compositor_log" 2>&1 &
    compositor_pid=$!
    wait_until 20 "mutter makes its socket" wayland_socket_ready ||
        die "mutter did not start: $(tail -5 "$compositor_log")"
    wait_until 20 "mutter's idle monitor answers" idle_monitor_answers ||
        die "no idle monitor on the bus: $(tail -5 "$compositor_log")"
}
idle_monitor_answers() {
    busctl --user call org.gnome.Mutter.IdleMonitor /org/gnome/Mutter/IdleMonitor/Core \
        org.gnome.Mutter.IdleMonitor GetIdletime >/dev/null 2>&1
}

# The window that has the focus, by mutter's name for it (W0, W1, ...).
focused_window() { grep -o 'Focus --> W[0-9]*' "$compositor_log" | tail -1 | cut -d' ' -f3; }
has_focus() { [[ $(focused_window) == "$1" ]]; }
# Where mutter last placed a window, and at what size: "X,Y WIDTHxHEIGHT".
placed() { grep -o "Constraining $1 in move from .* to .*" "$compositor_log" | tail -1 | sed 's/.* to //'; }
# The saver's window has the focus: not the one that had it before, and over the whole output.
saver_in_front() {
    local window
    window=$(focused_window)
    [[ -n $window && $window != "$first_window" && $(placed "$window") == "0,0 640x480" ]]
}

# gnome_key KEYSYM: one key, pressed and released, once mutter has taken it.
gnome_key() { tell keys 8 "$1"; }

start_mutter 640 480
weston-simple-shm >"$work/window.log" 2>&1 &
helper_pids+=($!)
wait_until 20 "a window has the focus" grep -q 'Focus --> W' "$compositor_log"
first_window=$(focused_window)
start_helper keys 8 "$TAVIK_GNOME_KEYS"
helper_pids+=("$helper_pid")
start_helper manager 9 "$TAVIK_SESSION_MANAGER"
helper_pids+=("$helper_pid")
asked_inhibited() { (($(grep -c '^asked 8 yes$' "$work/manager.out") >= 2)); }

start_watcher
check_watches "GNOME's idle monitor on the session bus"
wait_until 30 "the watcher asks twice whether idling is inhibited" asked_inhibited
check "savers the watcher runs while idling is inhibited" 0 "$(watcher_children | wc -l)"
tell manager 9 release
wait_saver_starts "after the idle time, once nothing inhibits idling"
check "the session manager's last answer" "asked 8 no" "$(grep '^asked' "$work/manager.out" | tail -1)"
wait_until 20 "the saver's window has the focus, at 0,0 640x480" saver_in_front
saver_window=$(focused_window)
check "mutter lets the saver's window $saver_window take the focus and the top" yes \
    "$(grep -q "Window $saver_window does focus on map, and does place on top on map" \
        "$compositor_log" && echo yes || echo no)"
before_key=$EPOCHREALTIME
gnome_key 65307 # Escape
wait_saver_ends "a key ends the saver"
check "the window with the focus once the saver has ended" "$first_window" "$(focused_window)"
check_restarts_from_zero "$before_key"
wait_until 20 "the second saver's window has the focus, at 0,0 640x480" saver_in_front
check_sigterm_ends_all "SIGTERM while the saver runs"

idle_seconds=600
start_watcher
check_watches "GNOME's idle monitor on the session bus"
check_sigterm_ends_all "SIGTERM while it watches"

# answers_late WHAT PID WHO: a watcher started while process PID is stopped, as one started with
# a busy desktop, says that it waits for WHO to answer and does; once PID goes on, it watches as
# GNOME's idle monitor tells, and SIGTERM ends it.
answers_late() {
    local line="tavik: waiting for $3 to answer"
    kill -STOP "$2"
    start_watcher
    wait_until 20 "$1: the watcher says what it waits for" grep -qxF "$line" "$watcher_err"
    kill -CONT "$2"
    check_watches "GNOME's idle monitor on the session bus"
    check "$1: the watcher's lines" "$line" "$(cat "$watcher_err")"
    : >"$watcher_err"
    check_sigterm_ends_all "$1, SIGTERM"
}
bus_pid=$(busctl --user call org.freedesktop.DBus /org/freedesktop/DBus org.freedesktop.DBus \
    GetConnectionUnixProcessID s org.freedesktop.DBus | cut -d' ' -f2)
answers_late "mutter stopped as the watcher starts" "$compositor_pid" "the Wayland compositor"
answers_late "the session bus stopped as the watcher starts" "$bus_pid" "the session bus"

start_watcher
check_watches "GNOME's idle monitor on the session bus"
stop_compositor
check_ends_with "mutter ends" "tavik: GNOME's idle monitor has left the session bus"

finish
