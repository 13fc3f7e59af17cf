#!/usr/bin/env bash
# Fails when game code, or a platform header outside backend/, names a backend
# library (SDL, GL ES, EGL, OpenAL, Bullet) directly. Game code including one of
# the platform's backend/ headers already fails to compile.
set -euo pipefail
cd "$(dirname "$0")/.."
pattern='#[[:space:]]*include[[:space:]]*[<"](SDL|SDL2/|GLES|EGL|AL/|al\.h|alc\.h|bt|Bullet|LinearMath)'
found=$(
  {
    git ls-files 'src/*.cpp' 'src/*.h' | grep -v '^src/platform/' || true
    git ls-files 'src/platform/*.h' | grep -v '/backend/' || true
  } | xargs -r grep -nE "$pattern" || true
)
if [ -n "$found" ]; then
  echo "Backend libraries named outside the platform's backend code:" >&2
  echo "$found" >&2
  exit 1
fi
# The items read the level (their rooms, the minimap, the monsters); the level
# creates items through level/LevelItem.h and names no item type.
found=$(git ls-files 'src/level/*' | xargs -r grep -nE '#[[:space:]]*include[[:space:]]*"objects/' || true)
if [ -n "$found" ]; then
  echo "The level includes objects/ (use level/LevelItem.h):" >&2
  echo "$found" >&2
  exit 1
fi
echo "Layers: clean"
