#!/usr/bin/env bash
# without_data.sh DEEPER FOLDER PATTERN: puts the game alone in FOLDER (no data/
# beside it), starts it there without --data and expects it to fail with a line
# matching PATTERN. A hard link keeps the copy cheap; the game finds its folder
# through the path it was started by.
set -euo pipefail
game=$1 folder=$2 pattern=$3
rm -rf "$folder"
mkdir -p "$folder"
ln "$game" "$folder/deeper" 2>/dev/null || cp "$game" "$folder/deeper"
cd "$folder"
exec "$(dirname "$0")/expect.sh" 1 "$pattern" ./deeper --headless --frames 2
