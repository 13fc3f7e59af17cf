#!/usr/bin/env bash
# Packs the game as it would ship into one compressed archive and prints its size:
# the stripped executable, the data folder, the build's generated assets and the
# font the game reads. Usage: scripts/ship-size.sh [BUILD_DIR] [ARCHIVE]
# (defaults: build/release, deeper.tar.xz in BUILD_DIR). Build the game first.
# SHIP_PARTS=1 also packs each part alone, to show which gives most (slower).
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
archive="${2:-$build/deeper.tar.xz}"
if [ ! -x "$build/deeper" ] || [ ! -d "$build/assets" ]; then
  echo "ship-size: build the game in $build first (./play builds build/release)" >&2
  exit 1
fi
font="$(grep -m1 '^DEEPER_FONT_FILE:' "$build/CMakeCache.txt" | cut -d= -f2-)"
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/deeper"
strip -o "$stage/deeper/deeper" "$build/deeper"
cp -r data "$stage/deeper/data"
# Stamp files only tell the build that a generator ran.
cp -r "$build/assets" "$stage/deeper/assets"
find "$stage/deeper/assets" -name '*.stamp' -delete
cp "$font" "$stage/deeper/"
# A fixed order and fixed owners, so the same build always packs the same bytes.
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -cf - deeper | xz -9e -T1 >"$archive"
part() { du -sb "$stage/deeper/$1" | cut -f1; }
echo "executable $(part deeper) B, data $(part data) B, assets $(part assets) B (sounds $(part assets/sounds) B)"
echo "archive $(stat -c %s "$archive") B: $archive"
if [ -n "${SHIP_PARTS:-}" ]; then
  packed() { tar -C "$stage/deeper" --sort=name --owner=0 --group=0 --numeric-owner --mtime=@0 -cf - "$@" | xz -9e -T1 | wc -c; }
  echo "each part packed alone:"
  for p in deeper "$(basename "$font")" data assets/textures assets/pictures/loading assets/pictures/notes \
    assets/pictures/touch assets/sounds assets/meshes assets/prefabs assets/colliders assets/materials; do
    if [ -e "$stage/deeper/$p" ]; then printf '  %-24s %9s B\n' "$p" "$(packed "$p")"; fi
  done
fi
