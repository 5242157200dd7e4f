#!/usr/bin/env bash
# Builds the application and the printer simulator (Release, build/) and takes
# the user guide's screenshots from the real window into docs/images/:
# scripts/screenshots.sh [build dir]. Needs Xvfb and xdotool (install-deps.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --target TessorDuvire profile_dat dezeduri dezeduri_default_config printersim
exec python3 "$root/scripts/screenshots.py" "$build" "$root/docs/images"
