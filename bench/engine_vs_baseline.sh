#!/usr/bin/env bash
# The slicing engine of this build against the engine of another commit, side by side in one
# run: CPU time and peak memory of each model of the engine benchmark for both (and for
# CuraEngine on the real-model rows, where it is installed), and the
# travel figures of the travel parts.
#
#   bench/engine_vs_baseline.sh [BUILD_DIR] [COMMIT]
#
# BUILD_DIR (default: build) holds this tree's Release build with engine_bench; COMMIT
# (default: 83393d5) is checked out in a worktree beside the build directory, and only its
# engine executable is built there. DEZEDURI_BASELINE_EXE, when set, names a ready engine
# instead. Extra benchmark arguments go in BENCH_ARGS (default: the model benchmarks).
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build}"
commit="${2:-83393d5}"
[[ "$build" = /* ]] || build="$root/$build"

if [ -z "${DEZEDURI_BASELINE_EXE:-}" ]; then
  tree="$build/baseline-$commit"
  if [ ! -d "$tree" ]; then
    git -C "$root" worktree add --detach "$tree" "$commit" >/dev/null
  fi
  cmake -S "$tree" -B "$tree/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$tree/build" -j4 --target dezeduri >/dev/null
  DEZEDURI_BASELINE_EXE="$(find "$tree/build" -name dezeduri.exe -type f | head -n 1)"
fi
export DEZEDURI_BASELINE_EXE

cmake --build "$build" -j4 --target engine_bench dezeduri >/dev/null
exec "$build/bench/engine_bench" ${BENCH_ARGS:---benchmark_filter=Sphere|Cube|Quality|Travel|RealModel}
