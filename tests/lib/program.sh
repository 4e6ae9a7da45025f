# The program under test, run in the background, for the test scripts of the real display
# systems (sourced after checks.sh; the test sets TAVIK_PROGRAM and saver_errors):
#   start_saver ARGS...  runs it (saver_pid, and saver_started: $EPOCHREALTIME just before);
#                        its standard error goes to $saver_errors
#   saver_running, running (yes or no)
#   wait_saver_end [WHAT] waits until it has ended and puts its exit status in saver_exit
#   stop_saver           ends it when it did not end by itself

saver_pid=
saver_exit=
saver_started=

start_saver() {
    saver_started=$EPOCHREALTIME
    "$TAVIK_PROGRAM" "$@" 2>"$saver_errors" &
    saver_pid=$!
}

saver_running() { ! process_gone "$saver_pid"; }
running() { saver_running && echo yes || echo no; }

# False when it does not end within 10 s.
wait_saver_end() {
    saver_exit=
    wait_until 10 "${1:+$1 }the program ends" process_gone "$saver_pid" || return 1
    saver_exit=0
    wait "$saver_pid" || saver_exit=$?
    saver_pid=
    saver_started=
}

# So that the next case starts alone.
stop_saver() {
    kill "$saver_pid" 2>/dev/null
    wait "$saver_pid" 2>/dev/null
    saver_pid=
    saver_started=
}
