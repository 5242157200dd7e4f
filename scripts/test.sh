#!/usr/bin/env bash
# Installs what is missing, builds everything in build/ and runs every test under Xvfb;
# then builds the libraries with AddressSanitizer + UBSan in build-asan/ and runs their
# tests; then, when clang is installed, builds the fuzzers in build-fuzz/ and runs each
# for a short fixed time from its committed corpus. Prints the time of every phase.
set -euo pipefail
cd "$(dirname "$0")/.."

# Seconds each fuzzer runs; new inputs go to a scratch folder, never into fuzz/corpus/.
FUZZ_SECONDS=${FUZZ_SECONDS:-20}
# A fixed seed makes the run repeatable: a slower machine runs a prefix of the same inputs,
# so a finding is reproduced by rerunning, not met by chance. Longer runs with other seeds
# are for exploring by hand (README, Fuzzing).
FUZZ_SEED=${FUZZ_SEED:-1}

phase_names=()
phase_times=()
phase_start=0
begin_phase() {
  echo "== $1"
  phase_names+=("$1")
  phase_start=$SECONDS
}
end_phase() {
  phase_times+=($((SECONDS - phase_start)))
}
report_times() {
  echo "== Phase times"
  local i
  for i in "${!phase_times[@]}"; do
    printf '  %-58s %4d s\n' "${phase_names[$i]}" "${phase_times[$i]}"
  done
  printf '  %-58s %4d s\n' "total" "$SECONDS"
}
trap report_times EXIT

begin_phase "Layout check (scripts/check_layout.sh)"
scripts/check_layout.sh
end_phase

begin_phase "Install (scripts/install-deps.sh)"
scripts/install-deps.sh
end_phase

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
  # OpenGL and Qt need a display: run under a private X server. -noreset: the
  # server would otherwise reset whenever its last client leaves, and a test
  # connecting meanwhile (with -j, often) fails to open the display.
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "$@"
}

begin_phase "Release build (build/)"
configure build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
end_phase

begin_phase "Tests (build/)"
run_ctest build
end_phase

# The instrumented builds compile every library again: -O1 with line tables only keeps
# their compile time down on a two-core machine and still gives reports with lines.
quick_debug=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1")

begin_phase "Sanitizer build (build-asan/)"
configure build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo "${quick_debug[@]}" -DSANITIZE=ON -DLIBS_ONLY=ON -DBUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
end_phase

begin_phase "Library tests under AddressSanitizer + UBSan (build-asan/)"
# lib3mf's own small leaks are suppressed (fuzz/lsan.supp); every other leak fails.
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  run_ctest build-asan -L lib
end_phase

if ! command -v clang++ >/dev/null 2>&1; then
  echo "== clang++ not installed: no fuzz runs"
  exit 0
fi

begin_phase "Fuzz build (build-fuzz/, clang)"
CC=clang CXX=clang++ configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo "${quick_debug[@]}" -DFUZZ=ON \
  -DBUILD_TESTING=OFF -DBUILD_BENCH=OFF -DLIBS_ONLY=ON
cmake --build build-fuzz -j "$jobs"
end_phase

begin_phase "Fuzz runs (${FUZZ_SECONDS} s each, $jobs at a time)"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"; report_times' EXIT
entries=()
for entry in fuzz/fuzz_*.cpp; do
  name=$(basename "$entry" .cpp)
  # Entries whose libraries a library-only build lacks are not built.
  [ -x "build-fuzz/fuzz/$name" ] && entries+=("${name#fuzz_}")
done
run_fuzzer() { # name
  local name=$1 out="$scratch/$1"
  mkdir -p "$out/new"
  # The scratch folder comes first: libFuzzer writes what it finds into the first one.
  if ! LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:fast_unwind_on_malloc=0" \
      ASAN_OPTIONS="fast_unwind_on_malloc=0" \
      "build-fuzz/fuzz/fuzz_$name" "$out/new" "fuzz/corpus/$name" \
      -seed="$FUZZ_SEED" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$out/" -print_final_stats=1 >"$out/log" 2>&1; then
    echo "fuzz_$name failed:"
    tail -n 60 "$out/log"
    return 1
  fi
  echo "fuzz_$name: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "$out/log" | grep -o '[0-9]*$') inputs"
}
export -f run_fuzzer
export scratch FUZZ_SECONDS FUZZ_SEED
printf '%s\n' "${entries[@]}" | xargs -P "$jobs" -I{} bash -c 'run_fuzzer "$@"' _ {}
end_phase
