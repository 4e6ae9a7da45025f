#!/usr/bin/env bash
# Measures the Linux program `tavik` on Wayland, in a headless sway at 1920 x 1080, side by side
# with its tick-logging copy and the floor (an empty 20 ms timer on the same Wayland backend: an
# idle client that wakes every 20 ms), and prints the table BENCHMARKS.md explains.
#
#   bench/measure-wayland.sh [--rounds N] [--seconds S] [--size WxH]... [--only KEY,...]
#
# Defaults: 3 rounds of 10 s per program at 1920 x 1080. --only runs some of the programs: saver,
# ticks, floor. Builds the native build in build/native (or in $TAVIK_BENCH_BUILD) first. Starts
# its own sway for each size (tests/lib/sway.sh: headless, one output of that size, drawing with
# pixman), runs sway and the programs as an unprivileged user when run as root, and ends every
# process it started.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/measure-options.sh
measure_options=(--rounds --seconds --size --only)
read_measure_options "$@"
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1920x1080)

build=${TAVIK_BENCH_BUILD:-build/native}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target tavik tavik-ticks tavik-floor >/dev/null

source tests/lib/checks.sh
source tests/lib/sway.sh
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET TAVIK_DISPLAY
work=$(mktemp -d)
chmod 755 "$work"
compositor_log=$work/compositor.log
end_measurement() {
    stop_compositor
    rm -rf "$work"
}
trap end_measurement EXIT

for size in "${sizes[@]}"; do
    start_sway "${size%x*}" "${size#*x}"
    python3 bench/measure-wayland.py --build "$build" --sway-pid "$compositor_pid" \
        --owner "$compositor_owner" --size "$size" --rounds "$rounds" --seconds "$seconds" \
        "${forward[@]}"
    stop_compositor
    echo
done
