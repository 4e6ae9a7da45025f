#!/usr/bin/env bash
# scales.sh MODE[:SCALE[:TURN]]...: `tavik /s` in a headless sway with an output per argument
# (see start_sway_outputs), the saver on the first. A screenshot of that output, at its mode's full
# pixels, equals the simulated frame at that size: at a scale of 2 as at 1.5, turned or not,
# nothing the compositor stretched. Every other output is black, and a move of the pointer on one
# ends it.
source "$(dirname "$0")/lib.sh"

out=$TAVIK_OUT/scales-${*// /-}
rm -rf "$out"

start_sway_outputs "$@"
start_pointer
start_saver /s
wait_saver_covers || die "the saver did not start: $(cat "$saver_errors")"

# By this frame the landscape the saver made has crossed the whole output.
least_frame=$((screen_width / 8 + 10))
check_screen_is_frame "${output_names[0]} at $1, ${screen_width}x${screen_height} pixels" "$out" \
    "$least_frame"
for other in "${output_names[@]:1}"; do
    wait_until 20 "$other is black" output_is_black "$other"
done
check "still running after the captures" yes "$(running)"

pointer move "$screen_width" 0 # onto the next output, or to the first's right edge
wait_saver_end "a move" && check "a move: exit status" 0 "$saver_exit"
check "nothing on standard error" "" "$(cat "$saver_errors")"

finish
