#!/usr/bin/env bash
# Two outputs: the saver draws on the first, or on the one --output names, and the other shows
# plain black; input on either ends it, and both are given back afterwards. An output removed
# while it runs loses its surface; when it was the saver's, the saver ends with status 0.
source "$(dirname "$0")/lib.sh"

start_sway 640 480 2
start_pointer

# given_back OUTPUT: the output shows sway's own grey again, but for the pointer where it is.
given_back() {
    screenshot "$work/back.png" "$1" || return 1
    local grey
    grey=$(colours_of "$work/back.png" | sed -n 's/ #3F3F3F$//p')
    ((${grey:-0} >= screen_width * screen_height - 32 * 32))
}

# one_run SAVER OTHER ARGS...: the saver on SAVER, black on OTHER; a move on OTHER ends it.
one_run() {
    local saver=$1 other=$2
    shift 2
    start_saver "$@" /s
    wait_until 20 "[$*] the saver covers $saver" saver_covers "$saver"
    wait_until 20 "[$*] $other is black" output_is_black "$other"
    check "[$*] still running" yes "$(running)"
    pointer move "$screen_width" 0 # onto the other output, or back from it
    wait_saver_end "[$*] a move" && check "[$*] exit status" 0 "$saver_exit"
    wait_until 10 "[$*] $saver is given back" given_back "$saver"
    wait_until 10 "[$*] $other is given back" given_back "$other"
}

one_run HEADLESS-1 HEADLESS-2
one_run HEADLESS-2 HEADLESS-1 --output HEADLESS-2

start_saver --output NOWHERE /s
wait_saver_end "an output that does not exist:"
check "an output that does not exist: exit status" 1 "$saver_exit"
check "an output that does not exist: one line" 1 "$(wc -l <"$saver_errors")"

# An output disabled is gone for its clients. The other output goes: the saver keeps running.
start_saver /s
wait_until 20 "the saver covers HEADLESS-1" saver_covers HEADLESS-1
swaymsg output HEADLESS-2 disable >/dev/null
sleep 1
check "the other output removed: still running" yes "$(running)"
check "nothing on standard error" "" "$(cat "$saver_errors")"
stop_saver

finish
