#!/usr/bin/env bash
# Measures the Linux program `tavik` under Xvfb at 1920 x 1080 and at 3840 x 2160, side by side
# with the floor (an empty 20 ms timer on the same X11 backend), the literal frame (one LineTo per
# column) and XScreenSaver's helix, wander and qix, and prints the table BENCHMARKS.md explains.
#
#   bench/measure-native.sh [--rounds N] [--seconds S] [--size WxH]... [--variant NAME=VALUE,...]...
#                           [--compare OTHER-TAVIK]... [--only KEY,...]
#
# Defaults: 3 rounds of 10 s per program at both sizes. --variant runs `tavik /s` once more with
# those variables in its environment (TAVIK_X11_NO_SHM=1, ...); --compare
# runs another build of tavik (an earlier commit's, say) the same way. --only runs some of the
# programs: saver, ticks, literal, floor, helix, wander, qix, variant0, ..., compare0, ...
# Builds the native build in build/native (or in $TAVIK_BENCH_BUILD) first. Starts its own Xvfb
# display (tests/lib/display.sh) for each size, and ends every process it started.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/measure-options.sh
measure_options=(--rounds --seconds --size --variant --compare --only)
read_measure_options "$@"
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1920x1080 3840x2160)

for hack in helix wander qix; do
  [[ -x /usr/libexec/xscreensaver/$hack ]] ||
    { echo "/usr/libexec/xscreensaver/$hack is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

build=${TAVIK_BENCH_BUILD:-build/native}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target tavik tavik-ticks tavik-literal tavik-floor >/dev/null

source tests/lib/display.sh
trap stop_display EXIT

for size in "${sizes[@]}"; do
  start_display "${size%x*}" "${size#*x}"
  python3 bench/measure-native.py --build "$build" --xvfb-pid "$xvfb_pid" --size "$size" \
    --rounds "$rounds" --seconds "$seconds" "${forward[@]}"
  stop_display
  echo
done
