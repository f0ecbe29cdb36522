#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: native, then under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
status=0
ctest --test-dir "$root/build/native" --output-on-failure -j "$(nproc)" || status=1
"$root/scripts/fuzz.sh" 5 || status=1
# Benchmarks print figures and are run by bench.sh, not here.
ctest --test-dir "$root/build/win" --output-on-failure -LE bench || status=1
exit $status
