#!/usr/bin/env bash
# autopilot-sweep.sh [--monsters] [JOBS] FIRST_SEED LAST_SEED [LEVELS...]
# Lets the autopilot play each level (default 0..10) for each seed, each run a
# level of its own (--level L --levels 1), JOBS runs at a time under nice, and
# prints every failure, the share finished per level and its median game time.
# Uses the Release build (./play builds it): build/release/deeper, or the game
# named by DEEPER_GAME (a copy of a build folder, so that a sweep goes on while
# the tree is rebuilt).
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
monsters=--no-monsters
if [ "${1:-}" = --monsters ]; then monsters=; shift; fi
jobs=${1:?JOBS}; first=${2:?FIRST_SEED}; last=${3:?LAST_SEED}; shift 3
levels=("$@"); [ ${#levels[@]} -gt 0 ] || levels=(0 1 2 3 4 5 6 7 8 9 10)
game="${DEEPER_GAME:-$repo/build/release/deeper}"
[ -x "$game" ] || { echo "no $game: build it first (./play --help, or cmake --build build/release)" >&2; exit 1; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
run() { # level seed -> one line: level seed exit-code seconds verdict
  local log
  # The game reads the data copied beside it, so a copied build keeps its own.
  log=$(nice -n 19 "$game" --headless --autopilot $monsters --seed "$2" --level "$1" 2>&1 || true)
  local t v
  t=$(grep -o "finished in [0-9]* s" <<<"$log" | grep -o "[0-9]*" || true)
  v=$(grep "^autopilot:" <<<"$log" | tail -1)
  echo "$1 $2 ${t:--} $v"
}
export -f run
export game monsters
for l in "${levels[@]}"; do for s in $(seq "$first" "$last"); do echo "$l $s"; done; done |
  xargs -P "$jobs" -n 2 bash -c 'run "$0" "$1"' > "$out/runs"
sort -n -k1 -k2 "$out/runs" | awk '$3 == "-" { print "failed: level " $1 " seed " $2 ": " substr($0, index($0, $4)) }'
for l in "${levels[@]}"; do
  n=$(awk -v l="$l" '$1 == l' "$out/runs" | wc -l)
  [ "$n" -gt 0 ] || continue
  awk -v l="$l" '$1 == l && $3 != "-" { print $3 }' "$out/runs" | sort -n > "$out/times"
  ok=$(wc -l < "$out/times")
  median=$(awk '{ t[NR] = $1 } END { if (NR) print (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2); else print "-" }' "$out/times")
  echo "level $l: $ok of $n finished, median $median s of game time"
done
awk '{ n++; ok += $3 != "-" } END { printf "all: %d of %d finished (%.1f%%)\n", ok, n, 100 * ok / n }' "$out/runs"
