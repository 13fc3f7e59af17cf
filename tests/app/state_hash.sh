#!/usr/bin/env bash
# state_hash.sh DEEPER DATA WORK: the state hash a headless run ends with is the
# same for the same seed and input, and tells apart a run where the player walked.
set -euo pipefail
deeper=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
printf '0 down w\n90 up w\n' >"$work/walk.txt"
hash_of() { "$deeper" --headless --frames 120 --seed 7 --scene 2 --data "$data" "$@" | sed -n 's/^State hash //p'; }
first=$(hash_of)
again=$(hash_of)
walked=$(hash_of --input "$work/walk.txt")
echo "still: $first, again: $again, walked: $walked"
[[ $first =~ ^0x[0-9a-f]{16}$ ]] || { echo "state_hash.sh: no state hash in the report" >&2; exit 1; }
[ "$first" = "$again" ] || { echo "state_hash.sh: the same run ended with another hash" >&2; exit 1; }
[ "$first" != "$walked" ] || { echo "state_hash.sh: walking did not change the hash" >&2; exit 1; }
