#!/usr/bin/env bash
# Measures the Linux program `tavik` on Wayland, in a headless sway at 1920 x 1080, side by side
# with its tick-logging copy and the floor (an empty 20 ms timer on the same Wayland backend: an
# idle client that wakes every 20 ms), and prints the table BENCHMARKS.md explains.
#
#   bench/measure-wayland.sh [--rounds N] [--seconds S] [--size WxH[:SCALE]]...
#                            [--compositor sway|weston|kwin|x11]... [--only KEY,...]
#
# Defaults: 3 rounds of 10 s per program at 1920 x 1080 in sway. A size is the output's pixels,
# at a scale of 1 unless it says another (3840x2160:2 is an output of 1920 x 1080 units). --only
# runs some of the programs: saver, ticks, floor. Builds the native build in build/native (or in
# $TAVIK_BENCH_BUILD) first. Starts its own compositor for each compositor and size
# (tests/lib/compositors.sh: headless, one output of that size; sway draws with pixman, weston
# with its pixman renderer, KWin with its QPainter compositor), runs it and the programs as an
# unprivileged user when run as root (KWin and its clients as whoever runs this), and ends every
# process it started. --compositor x11 measures the same programs on Xvfb at each size's pixels
# (bench/measure-native.py), for the bill beside X11's in the same run. It then draws every
# bill it measured, and the floor's, as a chart: docs/wayland-bill.svg, or $TAVIK_BENCH_CHART.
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
cmake --build "$build" -j"$(nproc)" --target tavik tavik-ticks tavik-literal tavik-floor >/dev/null

source tests/lib/checks.sh
source tests/lib/display.sh
source tests/lib/compositors.sh
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET TAVIK_DISPLAY
work=$(mktemp -d)
chmod 755 "$work"
compositor_log=$work/compositor.log
figures=$work/figures
chart=${TAVIK_BENCH_CHART:-docs/wayland-bill.svg}
end_measurement() {
    stop_compositor
    stop_display
    rm -rf "$work"
}
trap end_measurement EXIT

# start_compositor NAME WIDTH HEIGHT SCALE
start_compositor() {
    case $1 in
    sway) start_sway_outputs "$2x$3:$4" ;;
    weston) start_weston "$2" "$3" "$4" pixman ;;
    # Without KWIN_COMPOSE, KWin loads its effects, and then takes more than a core of these
    # machines beside any client that animates, whatever it damages: that is another bill.
    kwin)
        KWIN_COMPOSE=Q start_kwin "$(awk "BEGIN { print $2 / $4 }")" \
            "$(awk "BEGIN { print $3 / $4 }")" "$4"
        ;;
    esac
}

# measure_x11 WIDTH HEIGHT: the programs on Xvfb of that many pixels, once for every scale.
x11_measured=" "
measure_x11() {
    [[ $x11_measured != *" $1x$2 "* ]] || return 0
    x11_measured+="$1x$2 "
    start_display "$1" "$2"
    (unset WAYLAND_DISPLAY && python3 bench/measure-native.py --build "$build" \
        --xvfb-pid "$xvfb_pid" --size "$1x$2" --rounds "$rounds" --seconds "$seconds" \
        --figures "$figures" "${forward[@]}")
    stop_display
    echo
}

for compositor in "${compositors[@]}"; do
    for size in "${sizes[@]}"; do
        mode=${size%%:*}
        scale=1
        [[ $size != *:* ]] || scale=${size#*:}
        if [[ $compositor == x11 ]]; then
            measure_x11 "${mode%x*}" "${mode#*x}"
            continue
        fi
        start_compositor "$compositor" "${mode%x*}" "${mode#*x}" "$scale"
        owner=$compositor_owner
        [[ $compositor != kwin ]] || owner=
        python3 bench/measure-wayland.py --build "$build" --compositor "$compositor" \
            --compositor-pid "${compositor_child:-$compositor_pid}" --owner "$owner" \
            --size "$mode" \
            --scale "$scale" --rounds "$rounds" --seconds "$seconds" --figures "$figures" \
            "${forward[@]}"
        stop_compositor
        echo
    done
done
[[ ! -s $figures ]] || { python3 bench/bill-chart.py "$figures" "$chart" && echo "chart: $chart"; }
