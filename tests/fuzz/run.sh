#!/usr/bin/env bash
# Builds the fuzz targets with clang into build/fuzz and runs each for a bounded time over a fresh
# copy of its seed corpus; exits non-zero when any of them crashes or finds a broken rule.
#   tests/fuzz/run.sh [seconds-per-target]      (20 by default: about a minute in all)
# A failing input is kept in build/fuzz/artifacts/<target>/ and replays with
#   build/fuzz/tests/fuzz/fuzz_<target> <file>
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${1:-20}
build=build/fuzz
targets=(command_line form_description saver_run)

cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVIK_FUZZ=ON -DTAVIK_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

status=0
for target in "${targets[@]}"; do
  corpus=$build/corpus/$target
  artifacts=$build/artifacts/$target
  log=$build/fuzz_$target.log
  rm -rf "$corpus"
  mkdir -p "$corpus" "$artifacts"
  cp tests/fuzz/corpus/"$target"/* "$corpus"/
  options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/")
  [[ -f tests/fuzz/$target.dict ]] && options+=(-dict="tests/fuzz/$target.dict")
  # A run's script may be long from the start: its events are what the fuzzer explores.
  [[ $target == saver_run ]] && options+=(-max_len=512 -len_control=0)
  echo "== fuzz_$target for ${seconds}s"
  if "$build/tests/fuzz/fuzz_$target" "${options[@]}" "$corpus" >"$log" 2>&1; then
    grep -E '^#[0-9]+[[:space:]]+DONE' "$log" || true
  else
    status=1
    grep -E 'rule broken|ERROR|SUMMARY' "$log" || tail -n 20 "$log"
    echo "fuzz_$target failed: $log, input kept in $artifacts/"
  fi
done
exit $status
