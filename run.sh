#!/usr/bin/env bash
# Builds Tavik.scr and runs it as a screen saver ("/s") under Wine. On a machine without a
# display it runs on a virtual one for a few seconds and saves a screenshot in build/.
set -euo pipefail
cd "$(dirname "$0")"

./scripts/install-deps.sh
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DTAVIK_TESTS=OFF >/dev/null
cmake --build build/win32 -j"$(nproc)" --target Tavik
export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$PWD/build/wineprefix}

if [[ -n ${DISPLAY:-} ]]; then
  echo "Tavik is running: move the mouse or press a key to end it."
  exec wine build/win32/Tavik.scr /s
fi

display=:$((100 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
[[ -d $WINEPREFIX ]] || wineboot -i >/dev/null 2>&1
wineserver -w

echo "No display: running Tavik on the virtual display $display for a few seconds."
wine explorer /desktop=shell,1024x768 build/win32/Tavik.scr /s &
sleep 4
import -window root build/tavik-screenshot.png
xdotool key shift
wineserver -w
echo "Screenshot: build/tavik-screenshot.png"
