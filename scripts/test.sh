#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and runs every test under Xvfb;
# then builds the libraries with AddressSanitizer + UBSan in build-asan/ and runs their tests.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)

configure() { # dir, extra cmake args...
  local dir=$1; shift
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${gen[@]}" "$@" >/dev/null
  else
    cmake -S . -B "$dir" "$@" >/dev/null
  fi
}

run_ctest() { # dir, extra ctest args...
  local dir=$1; shift
  # OpenGL and Qt need a display: run under a private X server.
  xvfb-run -a -s "-screen 0 1280x1024x24" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "$@"
}

echo "== Release build (build/)"
configure build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
run_ctest build

echo "== Library tests under AddressSanitizer + UndefinedBehaviorSanitizer (build-asan/)"
configure build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DLIBS_ONLY=ON -DBUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest build-asan -L lib
