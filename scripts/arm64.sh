#!/usr/bin/env bash
# scripts/arm64.sh [SEED...]: cross-builds the game and its headless tests for
# 64-bit ARM Linux with Debian's aarch64 cross compiler and the arm64 multiarch
# libraries, runs those tests under qemu-user, and checks that the same seed gives
# the same game on both processors: for each seed (default 1 7 42 1000 31337) and
# the levels in ARM64_LEVELS (default 0 3 6 10), the layout hash of --map and a
# headless run's report after ARM64_FRAMES frames (default 600): the level, its
# layout hash and the state hash of the player, the monsters, doors, gates and
# items, every float by its bits. It exits non-zero on any difference or failed
# test. Run by hand (it is slow: the tests run emulated); not part of ./test.
#
#   DEEPER_JOBS=N   build jobs (default: the cores)
#   ARM64_TESTS     test programs to run (default: the headless ones below)
#   ARM64_NO_TESTS=1  only the hash comparison
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cd "$repo"
jobs="${DEEPER_JOBS:-$(nproc)}"
read -r -a seeds <<<"${*:-1 7 42 1000 31337}"
read -r -a levels <<<"${ARM64_LEVELS:-0 3 6 10}"
frames="${ARM64_FRAMES:-600}"

# --- packages: the cross compiler, qemu-user and the arm64 -dev packages ------
./scripts/install-deps.sh
packages=(
  g++-aarch64-linux-gnu qemu-user-static
  libsdl2-dev:arm64 libgles-dev:arm64 libegl-dev:arm64 libgl1-mesa-dri:arm64 libegl-mesa0:arm64
  libbullet-dev:arm64 libopenal-dev:arm64 libstb-dev:arm64 libspdlog-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 libvorbis-dev:arm64 zlib1g-dev:arm64 libjpeg-dev:arm64
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  echo "Installing: ${missing[*]}"
  dpkg --print-foreign-architectures | grep -qx arm64 || "${sudo_cmd[@]}" dpkg --add-architecture arm64
  # Another build on the machine may hold the package lock: wait for it.
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=1800 update -qq
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=1800 install -y -qq --no-install-recommends "${missing[@]}"
fi
qemu="$(command -v qemu-aarch64-static)"

# --- builds -----------------------------------------------------------------
x86="$repo/build/release"
arm="$repo/build/arm64"
default_tests=(
  platform/core/core_tests platform/math/math_tests platform/data/data_tests
  platform/prefs/prefs_tests platform/physics/physics_tests platform/scenes/scenes_tests
  level/level_tests navigation/navigation_tests monsters/monster_tests content/content_tests
  settings/settings_tests
)
read -r -a tests <<<"${ARM64_TESTS:-${default_tests[*]}}"
[ -z "${ARM64_NO_TESTS:-}" ] || tests=()
test_targets=()
for t in "${tests[@]}"; do test_targets+=("$(basename "$t")"); done

echo "Building for x86-64 ($x86)"
cmake -S "$repo" -B "$x86" -G Ninja -DCMAKE_BUILD_TYPE=Release -DDEEPER_BUILD_TESTS=OFF -DDEEPER_BUILD_BENCH=OFF >/dev/null
cmake --build "$x86" --parallel "$jobs" --target deeper >/dev/null
echo "Cross-building for arm64 ($arm)"
# The build renders the loading screen's pictures with the game's renderer, here
# emulated: Mesa's JIT rasteriser crashes under qemu-user, the plain one works.
export GALLIUM_DRIVER=softpipe
cmake -S "$repo" -B "$arm" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/aarch64-linux-gnu.cmake" \
  -DDEEPER_BUILD_TESTS=ON -DDEEPER_BUILD_BENCH=OFF >/dev/null
cmake --build "$arm" --parallel "$jobs" --target deeper "${test_targets[@]}" >/dev/null
file -b "$arm/deeper" | grep -q 'ARM aarch64' || { echo "arm64.sh: $arm/deeper is not an arm64 program" >&2; exit 1; }

status=0

# --- the headless tests, emulated --------------------------------------------
if [ ${#tests[@]} -gt 0 ]; then
  echo "Headless tests under qemu-user:"
  mkdir -p "$arm/test-output/config" "$arm/logs"
  for t in "${tests[@]}"; do
    log="$arm/logs/$(basename "$t").log"
    start=$(date +%s)
    result=0
    (cd "$arm/tests/$(dirname "$t")" &&
      SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy MESA_GLES_VERSION_OVERRIDE=3.0 \
        XDG_CONFIG_HOME="$arm/test-output/config" "$qemu" "./$(basename "$t")" --gtest_brief=1) >"$log" 2>&1 || result=$?
    summary="$(grep -E '^\[  PASSED  \]|^\[  FAILED  \] [0-9]+ test' "$log" | tr '\n' ' ')"
    printf '  %-32s %4ss  %s\n' "$(basename "$t")" "$(($(date +%s) - start))" "${summary:-no summary (exit $result)}"
    [ "$result" -eq 0 ] || { status=1; echo "    see $log"; }
  done
fi

# --- the same game on both processors ----------------------------------------
run_x86() { "$x86/deeper" --data "$repo/data" "$@"; }
run_arm() { "$qemu" "$arm/deeper" --data "$repo/data" "$@"; }
# The whole report (the level's map, its layout hash, the run's figures, the
# player's place and the state hash with its parts); log lines and the memory
# line are left out, since they carry timings and sizes of the machine.
state_of() { grep -v -e '^\[' -e '^Memory:' || true; }
# "level 0x..." and so on, one part a line.
parts_of() { sed -n 's/^State parts: //p' "$1" | tr -d '.' | tr ',' '\n' | sed 's/^ *//'; }
out="$arm/compare"
mkdir -p "$out"
# The player walks, turns and runs, so that the run moves the physics too.
printf '0 down w\n100 mouse 40 0\n120 down d\n200 up d\n260 down leftshift\n300 mouse -60 5\n400 up leftshift\n420 down a\n470 up a\n560 up w\n' >"$out/walk.txt"
echo "Same seed, same game (x86-64 | arm64), $frames headless frames:"
printf '  %-6s %-5s %-20s %-20s %s\n' seed level "layout hash" "state hash" result
for seed in "${seeds[@]}"; do
  for level in "${levels[@]}"; do
    name="seed${seed}_level${level}"
    SDL_AUDIODRIVER=dummy run_x86 --map --seed "$seed" --level "$level" >"$out/$name.map.x86" 2>&1 || true
    SDL_AUDIODRIVER=dummy run_arm --map --seed "$seed" --level "$level" >"$out/$name.map.arm64" 2>&1 || true
    SDL_AUDIODRIVER=dummy run_x86 --headless --frames "$frames" --seed "$seed" --scene 2 --level "$level" \
      --input "$out/walk.txt" >"$out/$name.run.x86" 2>&1 || true
    SDL_AUDIODRIVER=dummy run_arm --headless --frames "$frames" --seed "$seed" --scene 2 --level "$level" \
      --input "$out/walk.txt" >"$out/$name.run.arm64" 2>&1 || true
    layout="$(sed -n 's/^Layout hash \(0x[0-9a-f]*\).*/\1/p' "$out/$name.map.x86")"
    hash="$(sed -n 's/^State hash //p' "$out/$name.run.x86")"
    verdict=same
    if ! diff -q <(state_of <"$out/$name.map.x86") <(state_of <"$out/$name.map.arm64") >/dev/null; then
      verdict="LAYOUT DIFFERS"
    fi
    if ! diff -q <(state_of <"$out/$name.run.x86") <(state_of <"$out/$name.run.arm64") >/dev/null; then
      verdict="${verdict/same/}${verdict:+ }RUN DIFFERS"
    fi
    if [ "${verdict%RUN DIFFERS}" != "$verdict" ]; then
      # Which parts of the state part: level, player, monsters, doors, items.
      parted="$(paste -d' ' <(parts_of "$out/$name.run.x86") <(parts_of "$out/$name.run.arm64") |
        awk '$2 != $4 { printf "%s ", $1 }')"
      [ -z "$parted" ] || verdict="$verdict (${parted% })"
    fi
    [ -n "$hash" ] || verdict="NO STATE HASH"
    [ "$verdict" = same ] || status=1
    printf '  %-6s %-5s %-20s %-20s %s\n' "$seed" "$level" "${layout:-?}" "${hash:-?}" "$verdict"
  done
done
[ "$status" -eq 0 ] && echo "arm64: every test passed and every seed gave the same game" ||
  echo "arm64: DIFFERENCES or failures (reports in $out, logs in $arm/logs)"
exit "$status"
