#!/usr/bin/env bash
# Measures the Linux program `tavik` on Wayland, in a headless sway at 1920 x 1080, side by side
# with its tick-logging copy and the floor (an empty 20 ms timer on the same Wayland backend: an
# idle client that wakes every 20 ms), and prints the table BENCHMARKS.md explains.
#
#   bench/measure-wayland.sh [--rounds N] [--seconds S] [--size WxH[:SCALE]]...
#                            [--compositor sway|weston]... [--only KEY,...]
#
# Defaults: 3 rounds of 10 s per program at 1920 x 1080 in sway. A size is the output's pixels,
# at a scale of 1 unless it says another (3840x2160:2 is an output of 1920 x 1080 units). --only
# runs some of the programs: saver, ticks, floor. Builds the native build in build/native (or in
# $TAVIK_BENCH_BUILD) first. Starts its own compositor for each compositor and size
# (tests/lib/compositors.sh: headless, one output of that size; sway draws with pixman, weston
# with its pixman renderer), runs it and the programs as an unprivileged user when run as root,
# and ends every process it started.
set -euo pipefail
cd "$(dirname "$0")/.."

source bench/measure-options.sh
measure_options=(--rounds --seconds --size --compositor --only)
measure_scaled_sizes=yes
read_measure_options "$@"
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1920x1080)
[[ ${#compositors[@]} -gt 0 ]] || compositors=(sway)

build=${TAVIK_BENCH_BUILD:-build/native}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j"$(nproc)" --target tavik tavik-ticks tavik-floor >/dev/null

source tests/lib/checks.sh
source tests/lib/compositors.sh
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET TAVIK_DISPLAY
work=$(mktemp -d)
chmod 755 "$work"
compositor_log=$work/compositor.log
end_measurement() {
    stop_compositor
    rm -rf "$work"
}
trap end_measurement EXIT

# start_compositor NAME WIDTH HEIGHT SCALE
start_compositor() {
    case $1 in
    sway) start_sway_outputs "$2x$3:$4" ;;
    weston) start_weston "$2" "$3" "$4" pixman ;;
    esac
}

for compositor in "${compositors[@]}"; do
    for size in "${sizes[@]}"; do
        mode=${size%%:*}
        scale=1
        [[ $size != *:* ]] || scale=${size#*:}
        start_compositor "$compositor" "${mode%x*}" "${mode#*x}" "$scale"
        python3 bench/measure-wayland.py --build "$build" --compositor "$compositor" \
            --compositor-pid "$compositor_pid" --owner "$compositor_owner" --size "$mode" \
            --scale "$scale" --rounds "$rounds" --seconds "$seconds" "${forward[@]}"
        stop_compositor
        echo
    done
done
