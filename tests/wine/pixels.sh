#!/usr/bin/env bash
# pixels.sh WIDTH HEIGHT: a screenshot of the running saver equals, pixel for pixel, the
# simulated window system's screen after some frame. The landscape is the same on every run, so
# tavik-match looks for that frame; when none matches, the closest, the screenshot and their
# difference are left in the build tree.
source "$(dirname "$0")/lib.sh"

width=${1:?width}
height=${2:?height}
tavik_match=${TAVIK_NATIVE_TOOLS:+$TAVIK_NATIVE_TOOLS/tavik-match}
if [[ -z $tavik_match ]]; then
    echo "SKIPPED: configure the cross build with -DTAVIK_NATIVE_TOOLS=<a native build tree>"
    exit 77
fi
[[ -x $tavik_match ]] || die "$tavik_match is missing: build the native tree first"

out=$TAVIK_OUT/pixels-${width}x${height}
rm -rf "$out"

start_session "$width" "$height"
run_covering_saver || die "the saver did not start"

# By this frame the landscape the saver made has crossed the whole screen: every part of the
# picture is drawn, none is the flat start. Wine copies the window's drawing to the X display in
# batches, so a capture may hold half a frame.
least_frame=$((width / 8 + 10))
check_screen_is_frame "the screen at ${width}x${height}" "$out" "$least_frame"
check "still running after the captures" yes "$(saver_running && echo yes || echo no)"

finish
