#!/usr/bin/env bash
# pixels.sh sway|weston|kwin WIDTH HEIGHT [SCALE]: a screenshot of `tavik /s` on an output of that
# many pixels at that scale (1 by default) equals, pixel for pixel, the simulated window system's
# screen of that size after some frame: on sway and KWin as a layer surface, on weston, which has
# no layer shell, as a full-screen window. When no frame matches, the closest, the
# screenshot and their difference are left in the build tree.
source "$(dirname "$0")/lib.sh"

compositor=${1:?sway, weston or kwin}
width=${2:?width}
height=${3:?height}
scale=${4:-1}
out=$TAVIK_OUT/pixels-$compositor-${width}x${height}-$scale
rm -rf "$out"

if [[ $compositor == weston ]]; then
    start_weston "$width" "$height" "$scale"
elif [[ $compositor == kwin ]]; then
    start_kwin "$(awk "BEGIN { print $width / $scale }")" "$(awk "BEGIN { print $height / $scale }")" \
        "$scale"
else
    start_sway_outputs "${width}x${height}:$scale"
fi
start_saver /s
wait_saver_covers || die "the saver did not start: $(cat "$saver_errors")"

# By this frame the landscape the saver made has crossed the whole screen.
least_frame=$((width / 8 + 10))
check_screen_is_frame "the screen at ${width}x${height}, scale $scale, on $compositor" "$out" \
    "$least_frame"
check "still running after the captures" yes "$(running)"
check "nothing on standard error" "" "$(cat "$saver_errors")"

finish
