#!/usr/bin/env bash
# broken_data.sh DEEPER DATA WORK: the game on a copy of the data folder whose
# room catalogue is empty must end with one clear error and a failing exit
# code, not a report of a level it never built.
set -euo pipefail
deeper=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
cp -r "$data" "$work/data"
mkdir -p "$work/data/prefabs/rooms"
cat >"$work/data/prefabs/rooms/catalogue_rooms.json" <<'JSON'
{"name": "RoomsLib", "components": [{"type": "RoomsLIb", "fields": {"typesCount": 5, "biomsCount": 5, "rooms": []}}]}
JSON
set +e
output=$("$deeper" --headless --frames 30 --seed 3 --scene 2 --data "$work/data" 2>&1)
status=$?
set -e
printf '%s\n' "$output"
[ "$status" -ne 0 ] || { echo "broken_data.sh: exited 0" >&2; exit 1; }
errors=$(grep -c '^\[error\]' <<<"$output" || true)
[ "$errors" -eq 1 ] || { echo "broken_data.sh: $errors error lines, expected one" >&2; exit 1; }
! grep -q 'Layout hash' <<<"$output" || { echo "broken_data.sh: reported a level" >&2; exit 1; }
