#!/usr/bin/env bash
# pixels.sh WIDTH HEIGHT: a screenshot of the running saver equals, pixel for pixel, the
# simulated window system's screen after some frame. The landscape is the same on every run, so
# tavik-match looks for that frame; when none matches, the closest, the screenshot and their
# difference are left in the build tree.
source "$(dirname "$0")/lib.sh"

width=${1:?width}
height=${2:?height}
match=${TAVIK_NATIVE_TOOLS:+$TAVIK_NATIVE_TOOLS/tavik-match}
if [[ -z $match ]]; then
    echo "SKIPPED: configure the cross build with -DTAVIK_NATIVE_TOOLS=<a native build tree>"
    exit 77
fi
[[ -x $match ]] || die "$match is missing: build the native tree first"

out=$TAVIK_OUT/pixels-${width}x${height}
rm -rf "$out"
mkdir -p "$out"

# By this frame the landscape the saver made has crossed the whole screen: every part of the
# picture is drawn, none is the flat start.
least_frame=$((width / 8 + 10))

# One capture, compared; prints tavik-match's answer.
capture_and_match() {
    screenshot "$out/shot.png" || return 2
    "$match" --size "${width}x${height}" --max-frames 3000 "$out/shot.png" "$out"
}

start_session "$width" "$height"
start_saver /s
wait_saver_covers || die "the saver did not start"

# Wine copies the window's drawing to the X display in batches, so a capture may hold half a
# frame; a few captures in a row must give at least one whole one. Before least_frame, waiting
# is all there is to do.
matched=
deadline=$((SECONDS + 60))
attempts=0
while ((SECONDS < deadline && attempts < 5)); do
    answer=$(capture_and_match)
    status=$?
    echo "$answer"
    if ((status == 0)); then
        frame=${answer#frame }
        if ((frame >= least_frame)); then
            matched=$frame
            break
        fi
        sleep 0.5
        continue
    fi
    ((status == 1)) || die "tavik-match failed: $answer"
    attempts=$((attempts + 1))
    sleep 0.2
done

if [[ -n $matched ]]; then
    pass "the screen at ${width}x${height} is the simulated frame $matched"
    rm -f "$out"/{shot,expected,actual,diff}.png
else
    fail "no capture at ${width}x${height} is a simulated frame of $least_frame or more; see $out/expected.png (closest frame), actual.png and diff.png"
fi
check "still running after the captures" yes "$(saver_running && echo yes || echo no)"

finish
