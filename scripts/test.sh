#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: native, then under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
status=0
ctest --test-dir "$root/build/native" --output-on-failure -j "$(nproc)" || status=1
ctest --test-dir "$root/build/win" --output-on-failure || status=1
exit $status
