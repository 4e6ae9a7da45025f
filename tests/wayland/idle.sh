#!/usr/bin/env bash
# swayidle starts the program by name after a while without input, as the README says, and a
# key ends it. swayidle runs as the compositor's user, who may not enter the checkout (a clone in
# root's home, mode 700): it runs a copy of the program in the test's own directory.
source "$(dirname "$0")/lib.sh"

start_sway 640 480
mkdir -p "$work/bin"
cp "$TAVIK_PROGRAM" "$work/bin/tavik"
(exec "${as_user[@]}" env PATH="$work/bin:$PATH" swayidle -w timeout 1 'tavik /s') \
    >"$work/swayidle.log" 2>&1 &
helper_pids+=($!)
wait_saver_covers
saver_pid=$(pgrep -n -x -f "tavik /s")
check "the idle daemon's saver is running" yes "$( [[ -n $saver_pid ]] && echo yes || echo no)"
key -k Escape
wait_until 10 "a key ends it" process_gone "$saver_pid" && pass "a key ended it"
# swayidle -w waits for its command: once it has started the next saver, a second later, it takes
# no signal, so the compositor goes first, which ends that saver and then swayidle.
stop_compositor

finish
