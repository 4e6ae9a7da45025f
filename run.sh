#!/usr/bin/env bash
# Builds Tavik.scr and runs it as a screen saver ("/s") under Wine: the 32-bit build where this
# host runs 32-bit Wine, else the 64-bit one (TAVIK_WINE_BITS=32 or 64 chooses). On a machine
# without a display it runs on a virtual one for a few seconds and saves a screenshot in build/.
set -uo pipefail
cd "$(dirname "$0")"

# step WHAT COMMAND...: runs COMMAND; when it fails, says that WHAT failed and stops.
step() {
  local what=$1 status
  shift
  "$@" && return 0
  status=$?
  echo "run.sh: $what failed (exit $status)" >&2
  exit "$status"
}

source scripts/wine-env.sh
wine_choose || exit 1
if [[ $wine_bits == 32 ]]; then
  build=build/win32 toolchain=cmake/mingw-i686.cmake
else
  build=build/win64 toolchain=cmake/mingw-x86_64.cmake
fi
echo "Running the $wine_bits-bit Tavik.scr ($build) under $wine_bits-bit Wine: $wine_reason."

step "installing what Tavik needs" ./scripts/install-deps.sh
step "configuring $build" cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DTAVIK_TESTS=OFF >/dev/null
step "building $build/Tavik.scr" cmake --build "$build" -j"$(nproc)" --target Tavik
step "choosing Wine" wine_use "$wine_bits"
step "making the Wine prefix $WINEPREFIX" wine_make_prefix

if [[ -n ${DISPLAY:-} ]]; then
  echo "Tavik is running: move the mouse or press a key to end it."
  step "Tavik.scr under Wine" wine "$build/Tavik.scr" /s
  exit 0
fi

source tests/lib/display.sh
trap 'wineserver -k 2>/dev/null; stop_display' EXIT
step "starting a virtual display (Xvfb)" start_display 1024 768

echo "No display: running Tavik on the virtual display $DISPLAY for a few seconds."
wine explorer /desktop=shell,1024x768 "$build/Tavik.scr" /s &
saver=$!
sleep 4
if ! kill -0 "$saver" 2>/dev/null; then
  wait "$saver"
  echo "run.sh: Tavik.scr under Wine ended before the screenshot (exit $?)" >&2
  exit 1
fi
step "taking the screenshot" import -window root build/tavik-screenshot.png
step "ending the saver with a key" xdotool key shift
step "waiting for Wine to end" timeout 30 wineserver -w
echo "Screenshot: build/tavik-screenshot.png"
