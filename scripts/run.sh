#!/usr/bin/env bash
# Installs what is missing, builds the application (Release, build/) with its
# profile archive, slicing engine and engine configuration, and starts it with
# the given files: scripts/run.sh [files...]. Without a display it runs under
# xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

# Paths are taken as given, relative to the caller's folder.
files=()
for f in "$@"; do
  case "$f" in
    /*) files+=("$f") ;;
    *) files+=("$PWD/$f") ;;
  esac
done

"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build" --target TessorDuvire profile_dat dezeduri dezeduri_default_config

exe="$root/build/bin/TessorDuvire"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "${files[@]}"
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" "${files[@]}"
