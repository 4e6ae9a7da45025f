# The idle watcher under test, `tavik --idle`, and the savers it runs, for the tests of each
# session (sourced after checks.sh; the test sets TAVIK_PROGRAM and work, and ends the watcher
# with stop_watcher when it ends):
#   start_watcher                 runs it, its idle time idle_seconds (watcher_pid); what it
#                                 writes goes to $watcher_out and $watcher_err, files of its own
#   check_watches WHAT            it says it watches the idle time as WHAT tells
#   wait_saver_starts WHAT        waits until it runs a saver (saver_pid)
#   wait_saver_ends WHAT          waits until that saver has ended
#   check_restarts_from_zero SINCE the next saver comes idle_seconds after SINCE, a time in
#                                 $EPOCHREALTIME's form taken before the input that ended the last
#   check_sigterm_ends_all WHAT   SIGTERM to the watcher: it ends with status 0, its saver too,
#                                 with no line about either, and no process of it is left
#   check_ends_with WHAT LINE     the watcher ends by itself, with status 1 and LINE, as when the
#                                 test has ended its session
# The man page does not mention TAVIK_IDLE_SECONDS: it counts the idle time in seconds for tests.
# idle_early_ms: how much earlier than the idle time the session may tell it, by its own timers.

idle_seconds=2
idle_early_ms=0
watcher_pid=
watchers_started=0

# Each watcher writes to files of its own, made before it starts: a background command opens its
# redirections in the new process, which may run only after the test has looked at them, and a
# file shared with the watcher before would show that one's lines as the new one's.
start_watcher() {
    watchers_started=$((watchers_started + 1))
    watcher_out=$work/watcher-$watchers_started.out
    watcher_err=$work/watcher-$watchers_started.err
    : >"$watcher_out"
    : >"$watcher_err"
    TAVIK_IDLE_SECONDS=$idle_seconds "$TAVIK_PROGRAM" --idle 1 >>"$watcher_out" 2>>"$watcher_err" &
    watcher_pid=$!
}

check_watches() {
    wait_until 20 "the watcher says how it watches" grep -q . "$watcher_out"
    check "how the watcher watches" \
        "tavik: the saver starts after $idle_seconds s without input, as $1 tells" \
        "$(cat "$watcher_out")"
}

# The watcher's own processes: the saver it runs, if one runs.
watcher_children() { pgrep -P "$watcher_pid"; }
saver_runs() {
    saver_pid=$(pgrep -P "$watcher_pid" -x tavik) && [[ -n $saver_pid ]] &&
        [[ $(tr '\0' ' ' <"/proc/$saver_pid/cmdline") == "$TAVIK_PROGRAM /s " ]]
}

wait_saver_starts() {
    wait_until 30 "$1: the watcher runs the saver" saver_runs ||
        die "no saver; the watcher wrote: $(cat "$watcher_err")"
    pass "$1: the watcher runs the saver, $TAVIK_PROGRAM /s"
    check "$1: savers the watcher runs" 1 "$(watcher_children | wc -l)"
}

wait_saver_ends() {
    wait_until 10 "$1" process_gone "$saver_pid" && pass "$1"
}

# The time from SINCE until now, in whole milliseconds.
ms_since() {
    local now=${EPOCHREALTIME/./} since=${1/./}
    echo $(((now - since) / 1000))
}

check_restarts_from_zero() {
    local since=$1 first=$saver_pid waited
    wait_saver_starts "after a second idle period"
    waited=$(ms_since "$since")
    check "a new saver" yes "$([[ $saver_pid != "$first" ]] && echo yes || echo no)"
    check "it came no sooner than ${idle_seconds} s (less ${idle_early_ms} ms) after the input" yes \
        "$( ((waited >= idle_seconds * 1000 - idle_early_ms)) && echo yes || echo "no, after $waited ms")"
}

check_sigterm_ends_all() {
    local what=$1 status=0 children pid left=
    children=$(watcher_children)
    kill -TERM "$watcher_pid"
    wait_until 15 "$what: the watcher ends" process_gone "$watcher_pid"
    wait "$watcher_pid" || status=$?
    check "$what: the watcher's exit status" 0 "$status"
    check "$what: the watcher's lines" "" "$(cat "$watcher_err")"
    for pid in $children; do
        process_gone "$pid" || left+="$pid "
    done
    check "$what: processes of the watcher still running" "" "$left"
    watcher_pid=
    saver_pid=
}

check_ends_with() {
    local status=0
    wait_until 15 "$1: the watcher ends" process_gone "$watcher_pid"
    wait "$watcher_pid" || status=$?
    check "$1: the watcher's exit status" 1 "$status"
    check "$1: the watcher's line" "$2" "$(cat "$watcher_err")"
    watcher_pid=
}

stop_watcher() {
    [[ -n $watcher_pid ]] || return 0
    kill "$watcher_pid" 2>/dev/null
    wait "$watcher_pid" 2>/dev/null
    watcher_pid=
}
