#!/usr/bin/env bash
# The format check names a file that is not formatted and fails; once scripts/format.sh has formatted
# it, the check passes. Works in a throwaway copy with the project's .clang-format.
set -euo pipefail
project=$(cd "$(dirname "$0")/../.." && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cp "$project/.clang-format" "$root/"
mkdir -p "$root/engine" "$root/tests"
printf 'int  Twice(int x){return 2*x;}\n' > "$root/engine/Bad.cpp"
printf '#pragma once\nint Once(int x);\n' > "$root/tests/Good.h"
fail() { echo "FAIL: $*"; exit 1; }

set +e
out=$("$project/scripts/format.sh" --check "$root")
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "the check of an unformatted file exited $rc: $out"
grep -q "engine/Bad.cpp" <<<"$out" || fail "the check did not name engine/Bad.cpp: $out"
grep -q "Good.h" <<<"$out" && fail "the check named the formatted tests/Good.h: $out"

"$project/scripts/format.sh" "$root"
"$project/scripts/format.sh" --check "$root" >/dev/null || fail "still not formatted after format.sh"
[ "$(cat "$root/engine/Bad.cpp")" = $'int Twice(int x) {\n    return 2 * x;\n}' ] || fail "$(cat "$root/engine/Bad.cpp")"
echo "format check: ok"
