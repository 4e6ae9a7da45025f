#!/usr/bin/env bash
# pixels.sh WIDTH HEIGHT [no-shm]: a screenshot of `tavik /s` equals, pixel for pixel, the
# simulated window system's screen after some frame; with no-shm, with the pixels sent through
# the connection instead of shared memory. When no frame matches, the closest, the screenshot
# and their difference are left in the build tree.
source "$(dirname "$0")/lib.sh"

width=${1:?width}
height=${2:?height}
if [[ ${3:-} == no-shm ]]; then
    export TAVIK_X11_NO_SHM=1
    out=$TAVIK_OUT/pixels-${width}x${height}-no-shm
else
    out=$TAVIK_OUT/pixels-${width}x${height}
fi
rm -rf "$out"

start_display "$width" "$height"
start_saver /s
wait_saver_covers || die "the saver did not start: $(cat "$saver_errors")"

# By this frame the landscape the saver made has crossed the whole screen: every part of the
# picture is drawn, none is the flat start.
least_frame=$((width / 8 + 10))
check_screen_is_frame "the screen at ${width}x${height}" "$out" "$least_frame"
check "still running after the captures" yes "$(running)"
check "nothing on standard error" "" "$(cat "$saver_errors")"

finish
