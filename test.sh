#!/usr/bin/env bash
# Builds Tavik and runs every test: natively, as the page of the web build in headless Chromium,
# under AddressSanitizer and UndefinedBehaviorSanitizer, and as the real Windows program under Wine, the 32-bit and the 64-bit build, each where this
# host can run it (TAVIK_WINE_BITS=32 or 64 runs the one alone). Installs what is missing first.
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc)

# A choice this host cannot run ends here, before anything is built.
source scripts/wine-env.sh
wine_choose
if [[ -n ${TAVIK_WINE_BITS:-} ]]; then
  wine_builds=$wine_bits
  not_run="TAVIK_WINE_BITS=$wine_bits"
else
  wine_builds=$wine_runnable
  not_run=$wine_no_32
fi

./scripts/install-deps.sh

echo "== native build and tests"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/native -j"$jobs"
ctest --test-dir build/native --output-on-failure -j"$jobs"

# The page's tests compare with the simulated saver that the native build draws.
web_missing=
command -v emcc >/dev/null || web_missing="Emscripten (emcc)"
command -v chromium >/dev/null || command -v chromium-browser >/dev/null ||
  web_missing="${web_missing:+$web_missing and }Chromium"
if [[ -n $web_missing ]]; then
  echo "== SKIPPED: the web build and the page's tests, as $web_missing is not installed"
else
  echo "== the web build (build/web) and the page's tests in headless Chromium"
  cmake -S . -B build/web -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake -DCMAKE_BUILD_TYPE=Release \
    -DTAVIK_NATIVE_TOOLS="$PWD/build/native" >/dev/null
  cmake --build build/web -j"$jobs"
  ctest --test-dir build/web --output-on-failure -j"$jobs"
fi

echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DTAVIK_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$jobs"
ctest --test-dir build/asan --output-on-failure -j"$jobs"

echo "== fuzzing, about a minute"
tests/fuzz/run.sh

# Both Windows builds are made on every host; the 64-bit one's tests read the 32-bit file too, and
# it makes the installers of both and the zip (its target "package").
echo "== the Windows builds, 32-bit (build/win32) and 64-bit (build/win64), their installers and zip"
cmake -S . -B build/win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DTAVIK_TESTS=ON \
  -DTAVIK_NATIVE_TOOLS="$PWD/build/native" >/dev/null
cmake --build build/win32 -j"$jobs"
cmake -S . -B build/win64 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-x86_64.cmake -DTAVIK_TESTS=ON \
  -DTAVIK_NATIVE_TOOLS="$PWD/build/native" -DTAVIK_WIN32_SCR="$PWD/build/win32/Tavik.scr" >/dev/null
cmake --build build/win64 -j"$jobs"

for bits in 32 64; do
  if [[ " $wine_builds " == *" $bits "* ]]; then
    echo "== the $bits-bit build under $bits-bit Wine: unit tests, GDI oracle, library errors and the real program"
    ctest --test-dir "build/win$bits" --output-on-failure
  else
    echo "== SKIPPED: the $bits-bit build under Wine, as $not_run; its file is checked without running it$(
      [[ $bits == 32 ]] && echo ", and its installer by its tables and by 64-bit Wine's msiexec, the 32-bit saver not run")"
    ctest --test-dir "build/win$bits" --output-on-failure -L static
  fi
done
