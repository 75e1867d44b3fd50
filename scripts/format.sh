#!/usr/bin/env bash
# format.sh [--check] [ROOT]: formats every C++ file of the project (.cpp and .h under app, bench,
# content, engine, fuzz, game, play and tests of ROOT, the project's folder by default) with its
# .clang-format. With --check nothing is changed: each file that is not formatted is named, and the
# exit code is 1 if there is any.
set -euo pipefail
check=0
if [ "${1:-}" = "--check" ]; then check=1; shift; fi
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
command -v clang-format >/dev/null || { echo "format.sh: clang-format is missing: run scripts/install-deps.sh" >&2; exit 2; }
cd "$root"
dirs=()
for d in app bench content engine fuzz game play tests; do [ -d "$d" ] && dirs+=("$d"); done
[ ${#dirs[@]} -gt 0 ] || { echo "format.sh: no source folders in $root" >&2; exit 2; }
mapfile -d '' files < <(find "${dirs[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) -not -path '*/node_modules/*' -print0 | sort -z)
if [ "$check" -eq 0 ]; then
  [ ${#files[@]} -eq 0 ] || clang-format -i --style=file "${files[@]}"
  exit 0
fi
# One clang-format for all the files; its messages start with the file's name.
out=$(clang-format --style=file --dry-run --Werror "${files[@]}" 2>&1) && { echo "${#files[@]} files formatted"; exit 0; }
bad=$(printf '%s\n' "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ -z "$bad" ]; then printf '%s\n' "$out" >&2; exit 2; fi
printf 'not formatted (make format): %s\n' $bad
exit 1
