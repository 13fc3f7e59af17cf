#!/usr/bin/env bash
# prefs_untouched.sh DEEPER DATA WORK: a headless demo leaves the player's
# stored settings exactly as they were, and a --prefs folder stays a folder.
set -euo pipefail
deeper=$1 data=$2 work=$3
rm -rf "$work" && mkdir -p "$work/config/deeper" "$work/folder"
echo mine >"$work/folder/keep.txt"
XDG_CONFIG_HOME="$work/config" "$deeper" --headless --frames 5 --seed 2 --scene 2 --data "$data" >/dev/null
[ -z "$(ls -A "$work/config/deeper")" ] || { echo "prefs_untouched.sh: the demo wrote $(ls "$work/config/deeper")" >&2; exit 1; }
"$deeper" --headless --frames 5 --seed 2 --scene 2 --data "$data" --prefs "$work/folder" >/dev/null 2>&1 || true
[ -d "$work/folder" ] && [ "$(cat "$work/folder/keep.txt")" = mine ] || { echo "prefs_untouched.sh: the folder was changed" >&2; exit 1; }
[ ! -e "$work/folder.corrupt" ] || { echo "prefs_untouched.sh: the folder was renamed" >&2; exit 1; }
