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
# The tests wait on windows, sockets and threads for a good part of their time: the next
# build runs beside them at low priority and takes the cores they leave idle.
set -euo pipefail
cd "$(dirname "$0")/.."

# Seconds each fuzzer runs; new inputs go to a scratch folder, never into fuzz/corpus/.
FUZZ_SECONDS=${FUZZ_SECONDS:-10}
# A fixed seed makes the run repeatable: a slower machine runs a prefix of the same inputs,
# so a finding is reproduced by rerunning, not met by chance. Longer runs with other seeds
# are for exploring by hand (docs/testing.md, Fuzzing).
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
  stop_background_build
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

# Every build here is fresh on CI: each target's files are compiled as one file
# (QUILLON_UNITY, one batch per target), which about halves a fresh build; on two cores
# the other targets keep the second core busy while the application library compiles.
configure() { # dir, extra cmake args...
  local dir=$1; shift
  set -- -DQUILLON_UNITY=ON -DQUILLON_UNITY_BATCH=0 "$@"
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

# A build beside the tests: at low priority, so the tests keep the cores they use and the
# build takes what they leave idle; its output goes to a log, shown if it fails. It runs in
# a session of its own, so that stopping it stops its compilers too. Where the kernel
# groups each session's processes for the scheduler (autogroup), a new session is a group
# as strong as the tests' whatever its processes' nice value: the group itself is niced.
background_pid=""
start_background_build() { # dir, extra cmake --build args...
  local dir=$1; shift
  setsid bash -c 'echo 15 >/proc/self/autogroup 2>/dev/null; exec nice -n 15 "$@"' _ \
    cmake --build "$dir" -j "$jobs" "$@" >"$scratch/$(basename "$dir").log" 2>&1 &
  background_pid=$!
}
finish_background_build() { # dir
  local status=0
  wait "$background_pid" || status=$?
  background_pid=""
  if [ "$status" -ne 0 ]; then
    echo "the build of $1 failed:"
    tail -n 80 "$scratch/$(basename "$1").log"
    exit 1
  fi
  tail -n 1 "$scratch/$(basename "$1").log"
}
stop_background_build() {
  if [ -n "$background_pid" ]; then
    kill -- "-$background_pid" 2>/dev/null || true
    wait "$background_pid" 2>/dev/null || true
    background_pid=""
  fi
}

begin_phase "X server"
start_xserver
end_phase

begin_phase "Release build (build/)"
# The benchmarks are built by hand (docs/performance.md), not here: the run does not use them.
configure build -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCH=OFF
cmake --build build -j "$jobs"
end_phase

# The instrumented builds compile everything again: -O1 with line tables keeps their
# compile time down and still gives reports with lines; test programs are at -O0.
instrumented() { # optimisation; sets the array `flags`
  flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=$1 -g1"
         "-DCMAKE_C_FLAGS_RELWITHDEBINFO=$1 -g1" -DBUILD_BENCH=OFF -DLIBS_ONLY=OFF)
}

# One build serves the sanitizer tests and the fuzzers: the fuzzers' coverage costs the
# tests little, and the libraries are compiled once for both.
begin_phase "Tests (build/), the sanitizer and fuzzer build (build-asan/, clang) beside them"
export CC=clang CXX=clang++
instrumented -O1
configure build-asan "${flags[@]}" -DSANITIZE=ON -DFUZZ=ON
start_background_build build-asan
if ! run_ctest build; then
  stop_background_build
  exit 1
fi
end_phase

begin_phase "Rest of the sanitizer and fuzzer build (build-asan/)"
finish_background_build build-asan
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

# ThreadSanitizer: the tests of the parts that run threads, built beside the tests under
# AddressSanitizer.
thread_targets=(com_tests com_device_tests app_tests app_gl_tests app_view_tests support_tests)
thread_suites=(
  TaskMgrTest TaskMgrGlTest EventsTest FileTaskTest LoadDlgMgrTest                # tasks, loading
  ComCmdTest ComCmdQueTest ComConnectionTest MultiComMgrTest MultiSendMgrTest       # connections
  Commands Exchange FileList LineSplitting Log Queries Simulator Tcp Thumbnail      # TCP printers
  SerialTest UsbTest                                                               # devices
  SupportThreads                                                                   # support generator
  SliceRunTest                                                                     # slicing beside the window's pictures
)
begin_phase "Tests under AddressSanitizer + UBSan (build-asan/), the ThreadSanitizer build (build-tsan/, clang) beside them"
# At -O0: the threaded tests wait rather than compute.
instrumented -O0
configure build-tsan "${flags[@]}" -DSANITIZE_THREAD=ON
start_background_build build-tsan --target "${thread_targets[@]}"
# Leaks inside the system's libraries (lib3mf, Qt, Mesa, fontconfig) are suppressed
# (fuzz/lsan.supp, by library); every other leak fails. The runtime misreads this glibc's
# dynamic TLS blocks (those of libraries loaded later, such as the OpenGL driver), and the
# leak tracer then crashed at exit in about one window test process in five; not tracking
# them (intercept_tls_get_addr=0) ends that, and the static TLS, ours included, is still
# scanned. Reports are symbolized only when a test fails (below): every process that uses
# Qt leaves some of Qt's memory, and matching it against the suppressions with symbols
# started the symbolizer, which read the test program's debug information, at every exit
# (half the time of a short test).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0:symbolize=0 \
  LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The failed tests of the last run in `dir`, as a regular expression for ctest -R.
failed_regex() { # dir
  echo "^($(cut -d: -f2- "$1/Testing/Temporary/LastTestsFailed.log" | sed 's/[][\\.*^$+?(){}|]/\\&/g' | paste -sd'|'))\$"
}
# Failed tests once more with symbols, for reports that name functions and lines; then the
# run fails.
fail_with_symbols() { # dir
  echo "== The failed tests again, with symbolized reports"
  ASAN_OPTIONS=${ASAN_OPTIONS/symbolize=0/symbolize=1} run_ctest "$1" -R "$(failed_regex "$1")" || true
  stop_background_build
  exit 1
}
# Should the tracer still crash, only while every failure was the tool's own: those tests
# again, at most three times.
if ! run_ctest build-asan; then
  passed=0
  for attempt in 1 2 3; do
    again=$(tool_faults build-asan)
    if [ -z "$again" ]; then
      fail_with_symbols build-asan
    fi
    echo "LeakSanitizer's tracer crashed in $(wc -l <<<"$again") test(s); running them again ($attempt of 3):"
    if run_ctest build-asan -R "$(failed_regex build-asan)"; then
      passed=1
      break
    fi
  done
  if [ "$passed" != 1 ]; then
    fail_with_symbols build-asan
  fi
fi
unset ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS
end_phase

begin_phase "Rest of the ThreadSanitizer build (build-tsan/)"
finish_background_build build-tsan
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
