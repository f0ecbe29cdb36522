#!/usr/bin/env bash
# Builds Quillmoor.exe twice, each from its own copy of the source in a fresh tree at a different path,
# and checks that the two executables are the same bytes.
#   check-reproducible.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qm-repro.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

build() {  # build NAME: copies the source to $scratch/NAME/src and builds in $scratch/NAME/build
  local dir=$scratch/$1
  mkdir -p "$dir/src"
  tar -C "$root" --exclude=./build --exclude=./.git --exclude=./out -cf - . | tar -C "$dir/src" -xf -
  cmake -S "$dir/src" -B "$dir/build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$dir/src/cmake/i686-w64-mingw32.cmake" >"$dir/build.log" 2>&1 &&
    cmake --build "$dir/build" -j "$(nproc)" --target Quillmoor >>"$dir/build.log" 2>&1 ||
    { tail -30 "$dir/build.log" >&2; exit 1; }
}

start=$(date +%s)
build first
build second-tree
a=$scratch/first/build/app/Quillmoor.exe
b=$scratch/second-tree/build/app/Quillmoor.exe
echo "check-reproducible: $(stat -c %s "$a") bytes, built twice in $(( $(date +%s) - start )) s"
if cmp -s "$a" "$b"; then
  echo "check-reproducible: identical ($(sha256sum "$a" | cut -c1-16))"
else
  echo "check-reproducible: the two builds differ:" >&2
  cmp -l "$a" "$b" | head -10 >&2
  exit 1
fi
