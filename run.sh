#!/usr/bin/env bash
# Builds Tavik and runs it as a screen saver ("/s").
#   ./run.sh           Tavik.scr under Wine: the 32-bit build where this host runs 32-bit Wine,
#                      else the 64-bit one (TAVIK_WINE_BITS=32 or 64 chooses)
#   ./run.sh --native  the Linux program, build/native/tavik, in the session it finds, Wayland
#                      (WAYLAND_DISPLAY or WAYLAND_SOCKET) or X11 (DISPLAY)
#   ./run.sh --web     the page, build/web, served on localhost: it prints the address to open
# On a machine without a display it runs on a virtual one (the page: in headless Chromium) for a
# few seconds and saves a screenshot in build/.
set -uo pipefail
saver=
cd "$(dirname "$0")"

case ${1:-} in
'') native= ;;
--native) native=yes ;;
--web) web=yes ;;
*)
  echo "usage: ./run.sh [--native | --web]" >&2
  exit 2
  ;;
esac

# step WHAT COMMAND...: runs COMMAND; when it fails, says that WHAT failed and stops.
step() {
  local what=$1 status
  shift
  "$@" && return 0
  status=$?
  echo "run.sh: $what failed (exit $status)" >&2
  exit "$status"
}

# A virtual display (Xvfb, picked by tests/lib/display.sh) for the run, in DISPLAY, ended when
# the script ends. END is what must end before it.
source tests/lib/display.sh
start_virtual_display() {
  trap "$1; stop_display" EXIT
  step "starting a virtual display (Xvfb)" start_display 1024 768
}

# run_for_a_screenshot WHAT SCREENSHOT COMMAND...: runs COMMAND, the saver, on the virtual display
# for a few seconds, takes the screenshot and ends the saver with a key.
run_for_a_screenshot() {
  local what=$1 screenshot=$2
  shift 2
  echo "No display: running Tavik on the virtual display $DISPLAY for a few seconds."
  "$@" &
  saver=$!
  # A loaded machine may take a while to bring the saver up: wait until it covers the screen,
  # then let it draw a few seconds more.
  local waited
  for waited in $(seq 600); do
    if ! kill -0 "$saver" 2>/dev/null; then
      wait "$saver"
      echo "run.sh: $what ended before the screenshot (exit $?)" >&2
      exit 1
    fi
    saver_shown && break
    sleep 0.1
  done
  ((waited < 600)) || echo "run.sh: the saver did not cover the screen within a minute" >&2
  sleep 3
  step "taking the screenshot" import -window root "$screenshot"
  step "ending the saver with a key" xdotool key shift
}

# The saver's screen is black but for the white line and the bicycle; the empty display before
# it is all black, and the desktop is neither.
saver_shown() {
  local mean maximum
  read -r mean maximum < <(import -window root -format '%[fx:mean] %[fx:maxima]\n' info: 2>/dev/null)
  [[ -n $mean && -n $maximum ]] || return 1
  awk -v mean="$mean" -v maximum="$maximum" 'BEGIN { exit !(mean < 0.05 && maximum > 0.9) }'
}

saver_ended() { ! kill -0 "$saver" 2>/dev/null; }

run_native() {
  local program=build/native/tavik screenshot=build/tavik-native-screenshot.png
  echo "Running the Linux program $program."
  step "installing what Tavik needs" ./scripts/install-deps.sh
  step "configuring build/native" cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release >/dev/null
  step "building $program" cmake --build build/native -j"$(nproc)" --target tavik

  # The program chooses between Wayland and X11 itself.
  if [[ -n ${WAYLAND_DISPLAY:-}${WAYLAND_SOCKET:-}${DISPLAY:-} ]]; then
    echo "Tavik is running: move the mouse or press a key to end it."
    step "$program" "$program" /s
    exit 0
  fi

  start_virtual_display 'kill $saver 2>/dev/null'
  run_for_a_screenshot "$program" "$screenshot" "$program" /s
  for _ in $(seq 100); do saver_ended && break; sleep 0.1; done
  step "ending the saver" saver_ended
  step "$program" wait "$saver"
  echo "Screenshot: $screenshot"
}

run_wine() {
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

  start_virtual_display 'wineserver -k 2>/dev/null'
  run_for_a_screenshot "Tavik.scr under Wine" build/tavik-screenshot.png \
    wine explorer /desktop=shell,1024x768 "$build/Tavik.scr" /s
  step "waiting for Wine to end" timeout 30 wineserver -w
  echo "Screenshot: build/tavik-screenshot.png"
}

# The page: built, then served until Ctrl+C; without a display, shown to headless Chromium.
run_web() {
  local screenshot=build/tavik-web-screenshot.png
  echo "Building the page, build/web."
  step "installing what Tavik needs" ./scripts/install-deps.sh
  step "configuring build/web" cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  step "building build/web" cmake --build build/web -j"$(nproc)" --target tavik_web
  if [[ -n ${WAYLAND_DISPLAY:-}${WAYLAND_SOCKET:-}${DISPLAY:-} ]]; then
    echo "Open the address below in a browser: Start runs the saver full screen; add ?/s to run it"
    echo "at once. Ctrl+C ends the server."
    step "serving the page" node scripts/serve-web.mjs build/web "${TAVIK_WEB_PORT:-0}"
    exit 0
  fi
  echo "No display: running the page in headless Chromium for a few seconds."
  step "running the page in headless Chromium" node tests/web/screenshot.mjs build/web "$screenshot"
  echo "Screenshot: $screenshot"
}

if [[ -n ${web:-} ]]; then
  run_web
elif [[ -n $native ]]; then
  run_native
else
  run_wine
fi
