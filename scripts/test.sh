#!/usr/bin/env bash
# Installs what is missing and runs every check of the project, printing each phase's time:
#  - the packages (scripts/install-deps.sh), then the layout check;
#  - a virtual X server of its own, started once, waited for and kept for the whole run;
#  - the release build (build/, GCC) and every test;
#  - the instrumented build (build-asan/, clang: AddressSanitizer + UBSan, with the
#    fuzzers' coverage): every test again, then every fuzz entry for a fixed time from its
#    committed corpus;
#  - the ThreadSanitizer build (build-tsan/, clang) of the threaded parts (task framework,
#    printer connections, loading thread, printer library, support generator) and their tests.
set -euo pipefail
cd "$(dirname "$0")/.."

# Seconds each fuzzer runs; new inputs go to a scratch folder, never into fuzz/corpus/.
FUZZ_SECONDS=${FUZZ_SECONDS:-10}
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
    printf '  %-62s %4d s\n' "${phase_names[$i]}" "${phase_times[$i]}"
  done
  printf '  %-62s %4d s\n' "total" "$SECONDS"
}

scratch=$(mktemp -d)
xserver_pid=""
cleanup() {
  if [ -n "$xserver_pid" ]; then
    kill "$xserver_pid" 2>/dev/null || true
    wait "$xserver_pid" 2>/dev/null || true
  fi
  rm -rf "$scratch"
  report_times
}
trap cleanup EXIT

begin_phase "Install (scripts/install-deps.sh)"
scripts/install-deps.sh
end_phase

# After the install: the check finds the widget headers among Qt's installed ones, and on
# a machine without Qt yet it could not tell them apart.
begin_phase "Layout check (scripts/check_layout.sh)"
scripts/check_layout.sh
end_phase

jobs=$(nproc 2>/dev/null || echo 2)

# One X server for every test that draws, started here rather than per test run: the
# server picks a free display and names it only once it accepts connections; it admits
# more clients than any parallel run opens, and a cookie keeps other users out.
# -noreset: the server would otherwise reset whenever its last client leaves, and a
# test connecting meanwhile (with -j, often) would fail to open the display.
start_xserver() {
  local dir="$scratch/x11" cookie n waited=0
  mkdir -p "$dir"
  cookie=$(mcookie)
  : >"$dir/server"
  : >"$dir/client"
  xauth -q -f "$dir/server" add :0 . "$cookie"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -noreset -nolisten tcp -maxclients 512 \
    -auth "$dir/server" \
    3>"$dir/display" >"$dir/log" 2>&1 &
  xserver_pid=$!
  until [ -s "$dir/display" ]; do
    if ! kill -0 "$xserver_pid" 2>/dev/null || [ $waited -ge 300 ]; then
      echo "the X server did not start:"; cat "$dir/log"; return 1
    fi
    sleep 0.1  # pacing
    waited=$((waited + 1))
  done
  n=$(head -n 1 "$dir/display")
  export DISPLAY=":$n" XAUTHORITY="$dir/client"
  xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
  if ! timeout 30 xdpyinfo >/dev/null; then
    echo "the X server on $DISPLAY does not answer:"; cat "$dir/log"; return 1
  fi
  echo "X server on $DISPLAY"
}

gen=()
command -v ninja >/dev/null 2>&1 && gen=(-G Ninja)

# Every build here is fresh on CI: each target's files are compiled in batches, which
# halves a fresh build (QUILLON_UNITY).
configure() { # dir, extra cmake args...
  local dir=$1; shift
  set -- -DQUILLON_UNITY=ON "$@"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    cmake -S . -B "$dir" "${gen[@]}" "$@" >/dev/null
  else
    cmake -S . -B "$dir" "$@" >/dev/null
  fi
}

# One test per core: several tests bound their waits on threads, printers and windows in
# a way a starved core can overrun.
run_ctest() { # dir, extra ctest args...
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600 "$@"
}

begin_phase "X server"
start_xserver
end_phase

begin_phase "Release build (build/)"
# The benchmarks are only compiled here (little optimisation, as the tests): run by hand.
configure build -DCMAKE_BUILD_TYPE=Release -DQUILLON_QUICK_BENCH=ON
cmake --build build -j "$jobs"
end_phase

begin_phase "Tests (build/)"
run_ctest build
end_phase

# The instrumented builds compile everything again: -O1 with line tables keeps their
# compile time down and still gives reports with lines; test programs are at -O0.
instrumented() { # optimisation; sets the array `flags`
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$1 -g1"
         "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$1 -g1" -DBUILD_BENCH=OFF -DLIBS_ONLY=OFF)
}
export CC=clang CXX=clang++

# One build serves the sanitizer tests and the fuzzers: the fuzzers' coverage costs the
# tests little, and the libraries are compiled once for both.
begin_phase "Sanitizer and fuzzer build (build-asan/, clang)"
instrumented -O1
configure build-asan "${flags[@]}" -DSANITIZE=ON -DFUZZ=ON
cmake --build build-asan -j "$jobs"
end_phase

# Tests that failed only because LeakSanitizer's own tracer crashed while it stopped the
# program's threads at exit ("LeakSanitizer has encountered a fatal error": no finding,
# the tool gave up; it happens now and then on a loaded machine). Empty when any other
# test failed.
tool_faults() { # dir
  local log="$1/Testing/Temporary/LastTest.log" failed="$1/Testing/Temporary/LastTestsFailed.log"
  [ -f "$log" ] && [ -f "$failed" ] || return 0
  local names
  names=$(awk '
    /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); name = $0; tool = 0 }
    /LeakSanitizer has encountered a fatal error/ { tool = 1 }
    /^Test Failed\./ { if (tool) print name }' "$log" | sort -u)
  if [ "$(cut -d: -f2- "$failed" | sort -u)" = "$names" ]; then
    echo "$names"
  fi
}

begin_phase "Tests under AddressSanitizer + UBSan (build-asan/)"
# Leaks inside the system's libraries (lib3mf, Qt, Mesa, fontconfig) are suppressed
# (fuzz/lsan.supp); every other leak fails. The runtime misreads this glibc's dynamic TLS
# blocks (those of libraries loaded later, such as the OpenGL driver), and the leak tracer
# then crashed at exit in about one window test process in five; not tracking them
# (intercept_tls_get_addr=0) ends that, and the static TLS, ours included, is still scanned.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0 \
  LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Should the tracer still crash, only while every failure was the tool's own: those tests
# again, at most three times.
if ! run_ctest build-asan; then
  passed=0
  for attempt in 1 2 3; do
    again=$(tool_faults build-asan)
    if [ -z "$again" ]; then
      exit 1
    fi
    echo "LeakSanitizer's tracer crashed in $(wc -l <<<"$again") test(s); running them again ($attempt of 3):"
    if run_ctest build-asan -R "^($(sed 's/[][\\.*^$+?(){}|]/\\&/g' <<<"$again" | paste -sd'|'))\$"; then
      passed=1
      break
    fi
  done
  [ "$passed" = 1 ] || exit 1
fi
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
end_phase

entries=()
for entry in fuzz/fuzz_*.cpp; do
  name=$(basename "$entry" .cpp)
  if [ ! -x "build-asan/fuzz/$name" ]; then
    echo "fuzz entry $name was not built"
    exit 1
  fi
  entries+=("${name#fuzz_}")
done
begin_phase "Fuzz runs (${#entries[@]} entries, ${FUZZ_SECONDS} s each, $jobs at a time)"
run_fuzzer() { # name
  local name=$1 out="$scratch/fuzz/$1"
  mkdir -p "$out/new"
  # The scratch folder comes first: libFuzzer writes what it finds into the first one.
  if ! LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:fast_unwind_on_malloc=0" \
      ASAN_OPTIONS="fast_unwind_on_malloc=0" \
      "build-asan/fuzz/fuzz_$name" "$out/new" "fuzz/corpus/$name" \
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

# ThreadSanitizer: the tests of the parts that run threads. Each suite named here must
# still exist, so a rename cannot silently drop it from the run.
thread_targets=(com_tests com_device_tests app_tests app_gl_tests app_view_tests support_tests)
thread_suites=(
  TaskMgrTest TaskMgrGlTest EventsTest FileTaskTest LoadDlgMgrTest                # tasks, loading
  ComCmdTest ComCmdQueTest ComConnectionTest MultiComMgrTest MultiSendMgrTest       # connections
  Commands Exchange FileList LineSplitting Log Queries Simulator Tcp Thumbnail      # TCP printers
  SerialTest UsbTest                                                               # devices
  SupportThreads                                                                   # support generator
  SliceRunTest                                                                     # slicing beside the window's pictures
)
# At -O0: the threaded tests wait rather than compute.
begin_phase "ThreadSanitizer build (build-tsan/, clang)"
instrumented -O0
configure build-tsan "${flags[@]}" -DSANITIZE_THREAD=ON
cmake --build build-tsan -j "$jobs" --target "${thread_targets[@]}"
end_phase

begin_phase "Threaded tests under ThreadSanitizer (build-tsan/)"
listed=$(ctest --test-dir build-tsan -N)
for suite in "${thread_suites[@]}"; do
  if ! grep -q "Test *#[0-9]*: $suite\." <<<"$listed"; then
    echo "no test of suite $suite in build-tsan"
    exit 1
  fi
done
regex="^($(IFS='|'; echo "${thread_suites[*]}"))\."
# Qt's, Mesa's and the system's libraries are not instrumented: their memory accesses
# (through the allocator and memcpy) are left out, and Qt's synchronisation is made
# visible by testkit/TsanQtSync.cpp; what remains suppressed is in scripts/tsan.supp.
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$PWD/scripts/tsan.supp" \
  run_ctest build-tsan -R "$regex"
end_phase
