#!/usr/bin/env bash
# Installs every Debian package the build, the game and the tests need.
# Safe to run again: when everything is already present it returns at once.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libgles-dev libegl-dev libgl1-mesa-dri libegl-mesa0
  libbullet-dev libopenal-dev libglm-dev nlohmann-json3-dev libstb-dev
  fonts-dejavu-core libspdlog-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev libvorbis-dev zlib1g-dev libjpeg-dev
  clang-14 libclang-rt-14-dev clang-format
  xvfb xauth sox
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
# A fresh machine often runs its automatic updates at first boot: wait for
# their lock instead of failing at once.
apt_wait=(-o DPkg::Lock::Timeout=600)
for attempt in 1 2 3 4 5 6 7 8 9 10; do
  if "${sudo_cmd[@]}" apt-get "${apt_wait[@]}" update -qq; then break; fi
  if [ "$attempt" -eq 10 ]; then echo "apt-get update kept failing" >&2; exit 1; fi
  echo "apt-get update failed (another package manager running?); trying again in 30 s" >&2
  sleep 30
done
"${sudo_cmd[@]}" apt-get "${apt_wait[@]}" install -y -qq --no-install-recommends "${missing[@]}"
