#!/usr/bin/env bash
# Ending from outside: SIGTERM and SIGINT end the saver with status 0; the compositor going away
# mid-run is one line on standard error and status 1, never a crash.
source "$(dirname "$0")/lib.sh"

start_sway 640 480
for signal in TERM INT; do
    start_saver /s
    wait_saver_covers
    kill -"$signal" "$saver_pid"
    wait_saver_end "SIG$signal:" && check "SIG$signal: exit status" 0 "$saver_exit"
done

start_saver /s
wait_saver_covers
stop_compositor
wait_saver_end "the compositor gone:" && check "the compositor gone: exit status" 1 "$saver_exit"
check "the compositor gone: one line" 1 "$(wc -l <"$saver_errors")"
check "the compositor gone: what it says" yes \
    "$(grep -q '^tavik: .*Wayland compositor' "$saver_errors" && echo yes || echo no)"

finish
