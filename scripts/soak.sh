#!/usr/bin/env bash
# scripts/soak.sh [SEED]: the autopilot plays levels 0 to 10 back to back in one
# process of the test build (AddressSanitizer and UndefinedBehaviorSanitizer, with
# leak checking at exit), and the script reports every error line and sanitizer
# report, and the process's resident memory each time a level is left (the loading
# screen comes up), so growth from level to level shows. Long: run it under
# nice -n 19. The whole log is kept in build/test/soak/.
#
#   SOAK_MONSTERS=1   play with the monsters (default: without, so every level is finished)
#   SOAK_FIRST, SOAK_LAST  the levels to play (default 0 and 10)
#   DEEPER_JOBS=N     build jobs (default 3)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
seed="${1:-1}"
first="${SOAK_FIRST:-0}"
last="${SOAK_LAST:-10}"
build="$repo/build/test"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDEEPER_SANITIZE=ON \
  -DDEEPER_BUILD_TESTS=ON -DDEEPER_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${DEEPER_JOBS:-3}" --target deeper >/dev/null
deeper="$build/deeper"
help="$("$deeper" --help)"
if [[ $help != *--autopilot* ]]; then
  echo "soak.sh: this build has no --autopilot" >&2
  exit 2
fi

mkdir -p "$build/soak"
log="$build/soak/soak-seed$seed.log"
rss_log="$build/soak/soak-seed$seed.rss"
: >"$log"
: >"$rss_log"
args=(--headless --autopilot --scene 2 --level "$first" --levels $((last - first + 1)) --seed "$seed" --data "$repo/data")
[ "${SOAK_MONSTERS:-0}" = 1 ] || args+=(--no-monsters)

rss_kb() {
  local kb
  kb=$(awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || true)
  echo "${kb:-0}"
}

# The game writes into a pipe the script reads line by line, so memory is read
# the moment the loading screen's line appears, before the next level is built.
fifo="$(mktemp -u "$build/soak/pipe.XXXXXX")"
mkfifo "$fifo"
trap 'rm -f "$fifo"' EXIT
echo "soak: ${args[*]}"
start=$(date +%s)
ASAN_OPTIONS="detect_leaks=1:abort_on_error=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
  "$deeper" "${args[@]}" >"$fifo" 2>&1 &
pid=$!
level=$((first - 1))
while IFS= read -r line; do
  printf '%s\n' "$line" >>"$log"
  case "$line" in
  *"scenes/level.json) is active"*) level=$((level + 1)) ;;
  *"scenes/loading.json) is active"*)
    if [ "$level" -ge "$first" ]; then
      kb=$(rss_kb "$pid")
      printf '%s %s %s\n' "$level" "$kb" "$(($(date +%s) - start))" >>"$rss_log"
      printf 'after level %2d: RSS %6d MB  (%ds)\n' "$level" $((kb / 1024)) $(($(date +%s) - start))
    fi
    ;;
  esac
  if [[ $line =~ ^Memory:\ ([0-9]+)\ MB\ resident,\ at\ most\ ([0-9]+) ]]; then
    # The report at the run's end, read by the game itself before it takes its scene down.
    printf '%s %s %s end\n' "$level" $((BASH_REMATCH[1] * 1024)) "$(($(date +%s) - start))" >>"$rss_log"
    printf 'end (level %2d): RSS %6d MB, peak %d MB\n' "$level" "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
  fi
done <"$fifo"
status=0
wait "$pid" || status=$?

errors=$(grep -c -E '\[error\]|runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer' "$log" || true)
echo "soak: exit $status after $(($(date +%s) - start)) s, $errors error lines; log $log"
grep -E '\[error\]|runtime error:|ERROR: AddressSanitizer|ERROR: LeakSanitizer|SUMMARY:' "$log" | head -20 || true
tail -3 "$log"
after() { awk -v l="$1" '$1 == l && $4 != "end" {print int($2 / 1024); exit}' "$rss_log"; }
one=$(after $((first + 1)))
ten=$(after "$last")
[ -n "$ten" ] || ten=$(awk '$4 == "end" {print int($2 / 1024)}' "$rss_log")
if [ "$last" -gt "$first" ]; then
  echo "soak: RSS after level $((first + 1)): ${one:-?} MB, after level $last: ${ten:-?} MB"
else
  echo "soak: RSS after level $last: ${ten:-?} MB"
fi
[ "$status" -eq 0 ] && [ "$errors" -eq 0 ]
