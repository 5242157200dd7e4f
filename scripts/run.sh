#!/usr/bin/env bash
# Installs what is missing, builds the application (Release, build/) with its
# profile archive, slicing engine, engine configuration and the simulators of
# tools/ (printer, camera, update server, mail server), and starts it with the
# given files: scripts/run.sh [files...]. Without a display it runs under
# xvfb-run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"

# Paths are taken as given, relative to the caller's folder.
files=()
for f in "$@"; do
  case "$f" in
    /*) files+=("$f") ;;
    *) files+=("$PWD/$f") ;;
  esac
done

# The package list and every CMake file (names and times): when none changed
# since the last start, the package check and the configure step are skipped
# (the build re-runs CMake by itself should a CMake file change later).
stamp="$build/.run-stamp"
state=$( { sha256sum "$root/scripts/install-deps.sh"
           find "$root" \( -path "$root/build*" -o -path "$root/.git" \) -prune -o \
                \( -name CMakeLists.txt -o -name '*.cmake' \) -printf '%T@ %p\n' | sort; } | sha256sum)
if [ ! -f "$build/CMakeCache.txt" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$state" ]; then
  "$root/scripts/install-deps.sh"
  # Each target's files compiled in batches, as scripts/test.sh builds this folder:
  # a first build takes about half the time.
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLON_UNITY=ON
  echo "$state" > "$stamp"
fi

# One line per tenth of the build; compiler messages pass through.
cmake --build "$build" --target TessorDuvire profile_dat dezeduri dezeduri_default_config \
  printersim camsim httpsim smtpsim |
  awk '/^\[[0-9]+\/[0-9]+\] / {
         split(substr($1, 2), n, "/"); tenth = int(n[1] * 10 / n[2])
         if (tenth > shown) { shown = tenth; printf "build: %d %% (%d of %d steps)\n", tenth * 10, n[1], n[2] }
         next
       }
       /^ninja: no work to do/ { next }
       { print }'

exe="$build/bin/TessorDuvire"
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "${files[@]}"
fi
exec xvfb-run -a -s "-screen 0 1600x1000x24" "$exe" "${files[@]}"
