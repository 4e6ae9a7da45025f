#!/usr/bin/env bash
# The measurement on Wayland (bench/measure-wayland.sh) at its smallest, on the build given
# (measurement.sh BUILD): one short round of the floor in sway prints its table and its chart,
# and then ends with status 0 and its folder removed, though its compositor was stopped before its
# exit trap stops whatever still runs.
source "$(dirname "$0")/../lib/checks.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The measurement's own folder goes here, where its end can be seen; the compositor's user, who
# enters it, enters this one too.
mkdir "$out/tmp"
chmod 755 "$out" "$out/tmp"

status=0
TMPDIR=$out/tmp TAVIK_BENCH_BUILD=$1 TAVIK_BENCH_CHART=$out/chart.svg \
    "$(dirname "$0")/../../bench/measure-wayland.sh" --size 64x48 --rounds 1 --seconds 0.5 \
    --only floor >"$out/table" 2>"$out/errors" || status=$?
check "exit status" 0 "$status"
check "standard error, the progress" "sway 64x48 round 1/1: floor (empty 20 ms timer) ..." \
    "$(cat "$out/errors")"
check "rows of the floor" 1 "$(grep -c '^floor (empty 20 ms timer) ' "$out/table")"
check "the chart's line" "chart: $out/chart.svg" "$(tail -1 "$out/table")"
check "the chart drawn" yes "$([[ -s $out/chart.svg ]] && echo yes || echo no)"
check "what it leaves in its temporary folder" "" "$(ls -A "$out/tmp")"
finish
