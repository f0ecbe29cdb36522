#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) in build/fuzz and
# runs each for SECONDS (default 10) from its committed seed corpus. Fails on any crash or sanitizer report.
#   fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
build=$root/build/fuzz
cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

status=0
for target in "$build"/fuzz_*; do
  [ -x "$target" ] || continue
  name=${target##*/fuzz_}
  seeds=$root/tests/fuzz/corpus/$name
  # New finds go to a scratch corpus in the build tree; the committed seeds stay as they are.
  work=$build/corpus/$name
  mkdir -p "$work" "$build/crashes"
  log=$build/$name.log
  echo "fuzz: $name for ${seconds}s"
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$name-" "$work" "$seeds" >"$log" 2>&1; then
    grep -E '^#[0-9]+.*DONE|stat::number_of_executed_units|stat::peak_rss_mb' "$log" | sed 's/^/  /'
  else
    echo "fuzz: $name FAILED (log: $log)" >&2
    tail -40 "$log" >&2
    status=1
  fi
done
exit $status
