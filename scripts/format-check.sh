#!/usr/bin/env bash
# Checks that every C++ file of the project is formatted as .clang-format says;
# lists the files that are not and exits non-zero. With --fix it formats them.
# The style is clang-format 14's (Debian 12); another version may format
# differently, so it says so first.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed (apt-get install clang-format)" >&2; exit 2; }
version=$(clang-format --version | grep -oE '[0-9]+\.[0-9]+' | head -1)
case "$version" in
  14.*) ;;
  *) echo "note: clang-format $version; the tree is formatted with clang-format 14" >&2 ;;
esac
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format -i
  exit 0
fi
# One run over all the files; each difference is a warning naming its file.
mapfile -t bad < <(printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format --dry-run 2>&1 |
  sed -nE 's/^([^:]+):[0-9]+:[0-9]+: (warning|error):.*/\1/p' | sort -u)
if [ "${#bad[@]}" -gt 0 ]; then
  printf '%s of %s files not formatted (run scripts/format-check.sh --fix):\n' "${#bad[@]}" "${#files[@]}" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "All ${#files[@]} files formatted."
