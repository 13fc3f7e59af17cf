#!/usr/bin/env bash
# scripts/fuzz.sh [SECONDS]: builds every fuzz target with clang's libFuzzer
# (with AddressSanitizer and UndefinedBehaviorSanitizer) and runs each for
# SECONDS (default 600: the run before a release; ./test runs a few seconds
# each). The corpora grow in build/fuzz/corpus and are kept between runs; the
# seeds come from data/, the generated assets and fuzz/seeds. A crash, a hang,
# a leak or a sanitizer report fails the run and leaves the input in
# build/fuzz/artifacts/TARGET/: once fixed, copy it to fuzz/regressions/TARGET/,
# which ./test replays.
#
#   FUZZ_JOBS=N   targets fuzzed at once (default: half the cores, at most 6)
#   FUZZ_TARGETS  names to run (default: all)
#   FUZZ_RUNS=N   stop each target after N executions instead of SECONDS (a
#                 long run that must reach a count: FUZZ_RUNS=1000000)
#   DEEPER_JOBS   build jobs (default: the cores)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
cxx="$(command -v clang++-14 || command -v clang++ || true)"
cc="$(command -v clang-14 || command -v clang || true)"
if [ -z "$cxx" ] || [ -z "$cc" ]; then
  echo "fuzz.sh: clang is not installed (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
build="$repo/build/fuzz"
cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" -DDEEPER_FUZZ=ON \
  -DDEEPER_BUILD_TESTS=OFF -DDEEPER_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel "${DEEPER_JOBS:-$(nproc)}" --target deeper_fuzz deeper_rooms deeper_textures deeper_sounds >/dev/null

all_targets=(prefab scene prefs language_table instructions story_notes wav ogg png utf8 level_settings replay)
read -r -a targets <<<"${FUZZ_TARGETS:-${all_targets[*]}}"
assets="$build/assets"

# Seeds for one target: files of the kind it parses, copied under their own
# content's name so that a repeated run adds nothing twice.
seed() {
  local target=$1
  shift
  local corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  local file
  for file in "$@"; do
    [ -f "$file" ] || continue
    [ "$(stat -c %s "$file")" -le 262144 ] || continue
    cp "$file" "$corpus/$(sha1sum "$file" | cut -c1-40)"
  done
}
seeds_for() {
  shopt -s nullglob globstar
  case "$1" in
    prefab) seed prefab "$repo"/data/prefabs/**/*.json "$assets"/prefabs/**/*.json ;;
    scene) seed scene "$repo"/data/scenes/*.json ;;
    prefs) seed prefs "$repo"/fuzz/seeds/prefs/* ;;
    language_table) seed language_table "$repo"/data/text/general_*.txt "$repo"/data/text/loading_*.txt ;;
    instructions) seed instructions "$repo"/data/text/instructions.txt ;;
    story_notes) seed story_notes "$repo"/data/text/notes.txt ;;
    wav) seed wav "$repo"/fuzz/seeds/wav/* "$assets"/sounds/*.wav ;;
    ogg) seed ogg "$repo"/tests/platform/audio/files/sounds/*.ogg "$assets"/sounds/*.ogg ;;
    png) seed png "$repo"/fuzz/seeds/png/* "$assets"/textures/**/*.png ;;
    utf8) seed utf8 "$repo"/data/text/*.txt ;;
    level_settings) seed level_settings "$repo"/fuzz/seeds/level_settings/* ;;
    replay) seed replay "$repo"/fuzz/seeds/replay/* ;;
  esac
  seed "$1" "$repo"/fuzz/regressions/"$1"/*
}
dict_for() {
  case "$1" in
    prefab | scene | level_settings) echo "$repo/fuzz/dict/json.dict" ;;
    language_table | instructions | story_notes | utf8) echo "$repo/fuzz/dict/text.dict" ;;
    wav | ogg | png) echo "$repo/fuzz/dict/$1.dict" ;;
  esac
}

run_one() {
  local target=$1
  local log="$build/logs/$target.log"
  local artifacts="$build/artifacts/$target/"
  mkdir -p "$build/logs" "$artifacts"
  local dict
  dict="$(dict_for "$target")"
  local status=0
  local limit=(-max_total_time="$seconds")
  [ -z "${FUZZ_RUNS:-}" ] || limit=(-runs="$FUZZ_RUNS")
  DEEPER_FUZZ_TARGET="$target" DEEPER_FUZZ_DATA="$repo/data" \
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    "$build/fuzz/deeper_fuzz" "${limit[@]}" -seed=1 -timeout=20 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts" ${dict:+-dict="$dict"} \
    "$build/corpus/$target" >"$log" 2>&1 || status=$?
  local execs
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo 0)"
  if [ "$status" -eq 0 ]; then
    local took
    took="$(grep -o 'Done [0-9]* runs in [0-9]* second' "$log" | grep -o 'in [0-9]*' | grep -o '[0-9]*' || echo "$seconds")"
    printf '%-16s %12s executions in %ss  clean\n' "$target" "$execs" "$took"
  else
    printf '%-16s %12s executions  FAULT (exit %s): see %s\n' "$target" "$execs" "$status" "$log"
    return 1
  fi
}

for t in "${targets[@]}"; do seeds_for "$t"; done
jobs="${FUZZ_JOBS:-$(($(nproc) / 2))}"
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le 6 ] || jobs=6
export -f run_one dict_for
export build repo seconds
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {}
