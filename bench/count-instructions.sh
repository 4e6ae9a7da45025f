#!/usr/bin/env bash
# Counts the instructions a frame of the Linux program `tavik /s` costs on X11, under callgrind
# on Xvfb, at 1920 x 1080 and at 3840 x 2160, and prints them per frame: the frame, the change
# record, the present and the whole process. Callgrind counts the same on any machine and under
# any load, so two builds compare by one run each.
#
#   bench/count-instructions.sh [--size WxH]... [--frames N] [--skip N] [--compare OTHER-TAVIK]...
#
# Defaults: both sizes, 100 frames counted after the landscape has crossed the screen (width / 8
# frames, and 10 more; --skip says otherwise). --compare counts another build of tavik (an
# earlier commit's, say) beside this one. Builds the native build in build/native (or in
# $TAVIK_BENCH_BUILD) first. Starts its own Xvfb display (tests/lib/display.sh) for each size,
# and ends every process it started.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v valgrind >/dev/null || { echo "valgrind is missing: run scripts/install-deps.sh" >&2; exit 1; }

source bench/measure-options.sh
measure_options=(--size --frames --skip --compare)
read_measure_options "$@"
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1920x1080 3840x2160)

build=${TAVIK_BENCH_BUILD:-build/native}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target tavik >/dev/null

source tests/lib/display.sh
trap stop_display EXIT

for size in "${sizes[@]}"; do
  start_display "${size%x*}" "${size#*x}"
  python3 bench/count-instructions.py --build "$build" --size "$size" "${forward[@]}"
  stop_display
done
