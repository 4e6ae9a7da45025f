#!/usr/bin/env bash
# Measures the real Tavik.scr under Wine and Xvfb at 1920 x 1080, side by side with the literal
# frame (one LineTo per column) and the floor (an empty 20 ms timer on the same form library),
# and prints the table BENCHMARKS.md explains.
#
#   bench/measure.sh [--rounds N] [--seconds S] [--compare OTHER.scr]...
#
# Defaults: 3 rounds of 10 s per program. Measures the build that run.sh runs: the 32-bit one
# where this host runs 32-bit Wine, else the 64-bit one (TAVIK_WINE_BITS=32 or 64 chooses).
# Builds it first in build/win32 or build/win64 (or in $TAVIK_BENCH_BUILD). Uses its own Wine
# prefix (BUILD/wineprefix-bench, made once) and its own Xvfb display (tests/lib/display.sh),
# and ends every process it started.
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/measure-options.sh
measure_options=(--rounds --seconds --compare)
read_measure_options "$@"
source scripts/wine-env.sh
wine_choose

if [[ $wine_bits == 32 ]]; then
  build=${TAVIK_BENCH_BUILD:-build/win32} toolchain=cmake/mingw-i686.cmake
else
  build=${TAVIK_BENCH_BUILD:-build/win64} toolchain=cmake/mingw-x86_64.cmake
fi
echo "measuring the $wine_bits-bit build in $build: $wine_reason" >&2
size=1920x1080

# A tree configured before the toolchain chose -Os keeps CMake's -O3 in its cache; renew it.
reset=()
if grep -q '^CMAKE_CXX_FLAGS_RELEASE:STRING=.*-O3' "$build/CMakeCache.txt" 2>/dev/null; then
  reset=(-U CMAKE_CXX_FLAGS_RELEASE -U CMAKE_C_FLAGS_RELEASE)
fi
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${reset[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" --target Tavik TavikTicks TavikLiteral TavikFloor >/dev/null

wine_use "$wine_bits" "$PWD/$build/wineprefix-bench"

source tests/lib/display.sh
cleanup() {
  wineserver -k 2>/dev/null || true
  stop_display
}
trap cleanup EXIT
start_display "${size%x*}" "${size#*x}"

# Xvfb has no window manager. Wine would wait for one to withdraw every window it hides, two
# seconds each time; windows it does not hand to a window manager go at once.
wine_make_prefix wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
# One wineserver for the whole run, so that none of the programs pays for starting it.
wineserver -p

python3 bench/measure.py --build "$build" --bits "$wine_bits" --prefix "$WINEPREFIX" \
  --xvfb-pid "$xvfb_pid" --rounds "$rounds" --seconds "$seconds" --size "$size" "${forward[@]}"
