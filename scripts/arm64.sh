#!/usr/bin/env bash
# scripts/arm64.sh [SEED...]: cross-builds the game and its headless tests for
# 64-bit ARM Linux with Debian's aarch64 cross compiler and the arm64 multiarch
# libraries, runs those tests under qemu-user, and checks that the same seed gives
# the same game on both processors: for each seed (default 1 7 42 1000 31337) and
# the levels in ARM64_LEVELS (default 0 3 6 10), the report of --map (the layout
# and its hash) and of two headless runs, ARM64_FRAMES frames (default 600) of a
# scripted walk and ARM64_PILOT_FRAMES frames (default 3000) of the autopilot: the
# player's place and the state hash of the level, the player, the monsters, doors,
# gates and items, every float by its bits. It exits non-zero on any difference
# or failed test. Run by hand, not part of ./test.
#
# Floating point is pinned as the game's own code is (-ffp-contract=off): the
# arm64 programs link a Bullet and glibc's float arc functions (atan2f, atanf,
# asinf, acosf) built here from Debian's source without fused multiply-adds,
# since Debian's arm64 binaries of them have fused multiply-adds and the x86-64
# ones cannot; both are kept in build/ (arm64-bullet, arm64-libm). Without them
# 9 of the 20 default walks and 23 of 40 autopilot runs parted; with them none.
# Time on a shared 15-core machine with DEEPER_JOBS=6: about 5 minutes from
# nothing (Bullet 35 s of it), 1.5 minutes again with the builds done (tests 40 s,
# the 20 cases side by side 45 s).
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
pilot_frames="${ARM64_PILOT_FRAMES:-3000}"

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

# --- Bullet without fused multiply-adds ---------------------------------------
# Debian's arm64 Bullet is compiled with fused multiply-adds (a*b+c rounded once),
# its x86-64 one cannot have them (the base x86-64 has no such instruction), so
# the character body's sweeps and the mesh rays came out a few bits apart and the
# runs parted. The arm64 build links a Bullet built here from Debian's own source
# of the same version, with -ffp-contract=off as the game's own code is; the
# x86-64 build keeps Debian's binary package. Built once, kept in build/.
bullet_version=3.24+dfsg-2
bullet_files=(
  "bullet_${bullet_version}.dsc ce142e57647b58d72a976d5dd1612da8e305fe7374a356db474c21af271498c3"
  "bullet_3.24+dfsg.orig.tar.xz 43c1edae2024ba18bb5d7bfd3bb2394b066a79151a29789504a2d8efcdc333d7"
  "bullet_${bullet_version}.debian.tar.xz dc105d1eeaaaf9820e8e4eb355bbce15c3e5181ac48fa5403ec152c28eef08ae"
)
bullet="$repo/build/arm64-bullet"
bullet_pc="$bullet/prefix/lib/pkgconfig"
if [ "$(cat "$bullet/prefix/version" 2>/dev/null)" != "$bullet_version" ]; then
  echo "Building Bullet $bullet_version for arm64 without fused multiply-adds ($bullet)"
  rm -rf "$bullet"
  mkdir -p "$bullet/fetch"
  for entry in "${bullet_files[@]}"; do
    read -r file sum <<<"$entry"
    curl -sSfL -o "$bullet/fetch/$file" "http://deb.debian.org/debian/pool/main/b/bullet/$file"
    echo "$sum  $bullet/fetch/$file" | sha256sum -c --quiet - ||
      { echo "arm64.sh: $file does not match its checksum" >&2; exit 1; }
  done
  # dpkg-source checks the tarballs against the .dsc and applies Debian's patches.
  (cd "$bullet/fetch" && dpkg-source -q -x "bullet_${bullet_version}.dsc" "$bullet/source") >"$bullet/unpack.log" 2>&1
  # Debian's own options (single precision, the libraries only, no demos), built
  # static so that the emulated programs need no library path.
  cmake -S "$bullet/source" -B "$bullet/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$repo/cmake/aarch64-linux-gnu.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS=-ffp-contract=off -DCMAKE_CXX_FLAGS=-ffp-contract=off \
    "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DCMAKE_POSITION_INDEPENDENT_CODE=ON -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF \
    -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_BULLET2_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DUSE_GRAPHICAL_BENCHMARK=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF \
    -DCMAKE_INSTALL_PREFIX="$bullet/prefix" >"$bullet/configure.log" 2>&1
  cmake --build "$bullet/build" --parallel "$jobs" >"$bullet/build.log" 2>&1
  cmake --install "$bullet/build" >"$bullet/install.log" 2>&1
  echo "$bullet_version" >"$bullet/prefix/version"
fi
# Not one fused instruction (fmadd, fmsub, fnmadd, fnmsub, fmla, fmls) may be left.
fused="$(aarch64-linux-gnu-objdump -d "$bullet"/prefix/lib/lib{LinearMath,BulletCollision,BulletDynamics}.a |
  grep -cE '\sf(n?m(add|sub)|ml[as])\s' || true)"
[ "$fused" -eq 0 ] || { echo "arm64.sh: $fused fused multiply-adds in the arm64 Bullet" >&2; exit 1; }
export DEEPER_ARM64_PKG_CONFIG_DIR="$bullet_pc"

# --- the maths library's float arc functions without fused multiply-adds -----
# glibc's atan2f, atanf, asinf and acosf are the same C on both processors, but
# arm64's libm is compiled with fused multiply-adds: about one input in 200 (asinf,
# acosf) or 2,000 (atan2f) gets a result one bit apart. atan2f steers the
# autopilot, acosf turns Bullet's rigid bodies, asinf reads rotations back. The
# arm64 programs link these four built here from the same glibc source with
# -ffp-contract=off (Debian's patches of this version leave these files as they
# are), so they give x86-64's bits; errno is left alone, the game never reads it.
# Every other float function of libm the game calls gave the same bits on both
# over millions of inputs (tanf parts too, but only the renderer's projection
# calls it).
glibc_orig="glibc_2.36.orig.tar.xz a543c02070d46ccaf866957efd13f10c924daa74c86a90a0254db09a92a708ee"
libm="$repo/build/arm64-libm"
pinned_maths="$libm/pinned-maths.o"
if [ ! -f "$pinned_maths" ]; then
  echo "Building glibc's float arc functions for arm64 without fused multiply-adds ($libm)"
  rm -rf "$libm"
  mkdir -p "$libm/shim"
  read -r file sum <<<"$glibc_orig"
  curl -sSfL -o "$libm/$file" "http://deb.debian.org/debian/pool/main/g/glibc/$file"
  echo "$sum  $libm/$file" | sha256sum -c --quiet - ||
    { echo "arm64.sh: $file does not match its checksum" >&2; exit 1; }
  flt32=glibc-2.36/sysdeps/ieee754/flt-32
  tar -xJf "$libm/$file" -C "$libm" "$flt32"/{e_atan2f,s_atanf,e_asinf,e_acosf}.c
  rm "$libm/$file"
  # The few definitions of glibc's own build that these files use; its underflow
  # check only raises a floating-point flag.
  printf '%s\n' '#include <math.h>' '#include <stdint.h>' '#include <string.h>' \
    '#define GET_FLOAT_WORD(i, d) do { float w_ = (d); memcpy(&(i), &w_, 4); } while (0)' \
    '#define SET_FLOAT_WORD(d, i) do { uint32_t w_ = (i); memcpy(&(d), &w_, 4); } while (0)' \
    '#define math_check_force_underflow(x) ((void)0)' \
    '#define libm_alias_finite(from, to)' '#define libm_alias_float(from, to)' \
    'float __atanf(float);' >"$libm/shim/math_private.h"
  for h in libm-alias-finite.h libm-alias-float.h math-underflow.h; do : >"$libm/shim/$h"; done
  # The public names, as glibc's wrappers give them (less errno).
  printf '%s\n' 'float __ieee754_atan2f(float, float);' 'float __ieee754_asinf(float);' \
    'float __ieee754_acosf(float);' \
    'float atan2f(float y, float x) { return __ieee754_atan2f(y, x); }' \
    'float asinf(float x) { return __ieee754_asinf(x); }' \
    'float acosf(float x) { return __ieee754_acosf(x); }' \
    'float atanf(float x) { return __atanf(x); }' >"$libm/pinned.c"
  objects=()
  for f in "$libm/$flt32"/*.c "$libm/pinned.c"; do
    aarch64-linux-gnu-gcc -O2 -ffp-contract=off -frounding-math -fno-math-errno -fPIC -I"$libm/shim" \
      -include "$libm/shim/math_private.h" -c "$f" -o "${f%.c}.o"
    objects+=("${f%.c}.o")
  done
  aarch64-linux-gnu-ld -r -o "$pinned_maths" "${objects[@]}"
fi
fused="$(aarch64-linux-gnu-objdump -d "$pinned_maths" | grep -cE '\sf(n?m(add|sub)|ml[as])\s' || true)"
[ "$fused" -eq 0 ] || { echo "arm64.sh: $fused fused multiply-adds in the arm64 arc functions" >&2; exit 1; }
# It goes first on every link line, the compiler checks' included, so it may need nothing
# (square roots are the processor's instruction, with errno left out).
if aarch64-linux-gnu-nm --undefined-only "$pinned_maths" | grep -q .; then
  echo "arm64.sh: the arm64 arc functions need other symbols" >&2
  exit 1
fi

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
  -DCMAKE_EXE_LINKER_FLAGS="$pinned_maths" -U '*BULLET*' -DDEEPER_BUILD_TESTS=ON -DDEEPER_BUILD_BENCH=OFF >/dev/null
cmake --build "$arm" --parallel "$jobs" --target deeper "${test_targets[@]}" >/dev/null
file -b "$arm/deeper" | grep -q 'ARM aarch64' || { echo "arm64.sh: $arm/deeper is not an arm64 program" >&2; exit 1; }
if aarch64-linux-gnu-readelf -d "$arm/deeper" | grep -q 'libBullet'; then
  echo "arm64.sh: $arm/deeper links Debian's arm64 Bullet, not the one built here" >&2
  exit 1
fi
if aarch64-linux-gnu-nm -D --undefined-only "$arm/deeper" | grep -qwE 'atan2f|atanf|asinf|acosf'; then
  echo "arm64.sh: $arm/deeper takes the arc functions from arm64's libm, not the ones built here" >&2
  exit 1
fi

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
run_x86() { SDL_AUDIODRIVER=dummy "$x86/deeper" --data "$repo/data" "$@"; }
run_arm() { SDL_AUDIODRIVER=dummy "$qemu" "$arm/deeper" --data "$repo/data" "$@"; }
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
# A verdict for one kind of report: empty when both processors wrote the same,
# else the kind and, for runs, the parts of the state that parted (level, player,
# monsters, doors, items).
verdict_of() {
  local kind="$1" x86_report="$2" arm_report="$3" parted
  diff -q <(state_of <"$x86_report") <(state_of <"$arm_report") >/dev/null && return 0
  parted="$(paste -d' ' <(parts_of "$x86_report") <(parts_of "$arm_report") | awk '$2 != $4 { printf "%s ", $1 }')"
  printf '%s DIFFERS%s; ' "$kind" "${parted:+ (${parted% })}"
}
echo "Same seed, same game (x86-64 | arm64): --map, $frames frames walking, $pilot_frames frames of autopilot:"
printf '  %-6s %-5s %-19s %-19s %-19s %s\n' seed level "layout hash" "walk state hash" "pilot state hash" result
# One seed and level: the three reports on both processors.
run_case() {
  local seed="$1" level="$2" name="seed$1_level$2" cpu
  for cpu in x86 arm; do
    "run_$cpu" --map --seed "$seed" --level "$level" >"$out/$name.map.$cpu" 2>&1 || true
    "run_$cpu" --headless --frames "$frames" --seed "$seed" --scene 2 --level "$level" \
      --input "$out/walk.txt" >"$out/$name.walk.$cpu" 2>&1 || true
    # The autopilot stops with exit code 1 when the frames run out before the
    # elevator; its state is compared all the same.
    "run_$cpu" --headless --autopilot --frames "$pilot_frames" --seed "$seed" --scene 2 --level "$level" \
      >"$out/$name.pilot.$cpu" 2>&1 || true
  done
}
# The cases run side by side, DEEPER_JOBS at a time (each emulated run is one thread).
for seed in "${seeds[@]}"; do
  for level in "${levels[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    run_case "$seed" "$level" &
  done
done
wait
for seed in "${seeds[@]}"; do
  for level in "${levels[@]}"; do
    name="seed${seed}_level${level}"
    layout="$(sed -n 's/^Layout hash \(0x[0-9a-f]*\).*/\1/p' "$out/$name.map.x86")"
    walk="$(sed -n 's/^State hash //p' "$out/$name.walk.x86")"
    pilot="$(sed -n 's/^State hash //p' "$out/$name.pilot.x86")"
    verdict="$(verdict_of layout "$out/$name.map."{x86,arm})$(verdict_of walk "$out/$name.walk."{x86,arm})"
    verdict="$verdict$(verdict_of pilot "$out/$name.pilot."{x86,arm})"
    [ -n "$layout" ] && [ -n "$walk" ] && [ -n "$pilot" ] || verdict="${verdict}NO HASH; "
    verdict="${verdict%; }"
    [ -z "$verdict" ] || status=1
    printf '  %-6s %-5s %-19s %-19s %-19s %s\n' "$seed" "$level" "${layout:-?}" "${walk:-?}" "${pilot:-?}" \
      "${verdict:-same}"
  done
done
[ "$status" -eq 0 ] && echo "arm64: every test passed and every seed gave the same game" ||
  echo "arm64: DIFFERENCES or failures (reports in $out, logs in $arm/logs)"
exit "$status"
