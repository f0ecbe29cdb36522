#!/usr/bin/env bash
# Builds the benchmarks in a Windows tree and runs them under Wine in a private session; prints a table of
# Quillmoor's figures, each against a baseline measured in the same run (interleaved, medians).
#   bench.sh [BUILD_DIR] [RUNS]      (default: build/win, 15 runs)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/win}
runs=${2:-15}
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/i686-w64-mingw32.cmake" >/dev/null
fi
mkdir -p "$build/bench"
cmake --build "$build" -j "$(nproc)" --target bench_probe >"$build/bench/build.log" 2>&1 ||
  { tail -30 "$build/bench/build.log" >&2; exit 1; }

session=$build/bench-wine
"$root/scripts/wine-session.sh" start "$session" >/dev/null
trap '"$root/scripts/wine-session.sh" stop "$session"' EXIT
# shellcheck source=/dev/null
source "$session/session.env"
echo "bench: $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) CPUs, $(uname -sr), $(wine --version 2>/dev/null)"
QM_DESKTOP=${QM_DESKTOP:-1920x1080} "$root/scripts/wine-run.sh" "$build/bench/bench_probe.exe" \
  "$build/app/Quillmoor.exe" "$build/bench/bench_floor.exe" "$runs"
# The frame's own figures: paint, hover and size changes, object counts.
ctest --test-dir "$build" -L bench --output-on-failure | grep -vE '^(Test project|      Start|Internal ctest)'
