#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the project's C++ sources and fails
# on any finding. Usage: scripts/tidy.sh [FILE_REGEX] (default: every source).
# It configures a build tree of its own for the compile commands; nothing is built.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/tidy
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEEPER_BUILD_TESTS=ON -DDEEPER_BUILD_BENCH=ON \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON >/dev/null
filter="${1:-/(src|tests|bench|tools)/.*\.cpp$}"
log="$build/tidy.log"
if run-clang-tidy -quiet -p "$build" -j "$(nproc)" -extra-arg=-Wno-unknown-warning-option "$filter" >"$log" 2>&1; then
  echo "clang-tidy: clean"
  exit 0
fi
grep -E 'warning:|error:' -A3 "$log" | grep -v '^--$' >&2 || cat "$log" >&2
exit 1
