#!/usr/bin/env bash
# Two builds of the benchmarks taking turns, round by round, so that their ratio holds on a busy
# machine: each round runs OLD, then NEW, each the median CPU time of REPS repetitions of every
# benchmark FILTER selects; at the end, per benchmark, the median of the rounds for each build and
# the median of the rounds' ratios NEW / OLD.
#
#   scripts/bench-pair.sh OLD_BENCH NEW_BENCH                  # BM_PlayFrame/200, 7 rounds
#   ROUNDS=9 FILTER=PlayFrame scripts/bench-pair.sh OLD_BENCH NEW_BENCH
#
# OLD_BENCH and NEW_BENCH are chowline_bench executables, built the way `make bench` builds them
# (Release, no window), e.g. of main before a change in a worktree of its own:
#
#   git worktree add /tmp/chowline-old <commit>
#   cmake -S /tmp/chowline-old -B /tmp/chowline-old/build-bench -DCMAKE_BUILD_TYPE=Release \
#     -DCHOWLINE_WINDOW=OFF -DCHOWLINE_TESTS=OFF -DCHOWLINE_BENCH=ON
#   cmake --build /tmp/chowline-old/build-bench -j 4 --target chowline_bench
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 OLD_BENCH NEW_BENCH (ROUNDS, REPS, FILTER from the environment)" >&2; exit 2; }
OLD=$(realpath "$1")
NEW=$(realpath "$2")
ROUNDS=${ROUNDS:-7}
REPS=${REPS:-5}
FILTER=${FILTER:-'PlayFrame/200$'}
for bin in "$OLD" "$NEW"; do
  [ -x "$bin" ] || { echo "$0: $bin is not an executable" >&2; exit 2; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/chowline-bench-pair-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# run NAME BIN: one round of one build; appends "benchmark microseconds" lines to $WORK/NAME.txt.
run() {
  "$2" --benchmark_filter="$FILTER" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
    --benchmark_time_unit=us --benchmark_format=csv 2>/dev/null |
    awk -F, '$1 ~ /_median"?$/ { name = $1; gsub(/"/, "", name); sub(/_median$/, "", name); print name, $4 }' \
      >>"$WORK/$1.txt"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$ROUNDS"); do
  run old "$OLD"
  run new "$NEW"
  echo "round $round of $ROUNDS done"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Per benchmark: the rounds' medians side by side, then the medians and the median ratio.
paste -d' ' "$WORK/old.txt" "$WORK/new.txt" | awk -v rounds="$ROUNDS" '
  function median(a, n,    i, j, t) {
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }
  {
    if ($1 != $3) { print "the two builds ran different benchmarks: " $1 " and " $3 > "/dev/stderr"; exit 1 }
    if (!($1 in count)) order[++names] = $1
    k = ++count[$1]; old[$1, k] = $2; new[$1, k] = $4; ratio[$1, k] = $4 / $2
  }
  END {
    printf "%-28s %12s %12s %10s\n", "benchmark (CPU time, us)", "old", "new", "new/old"
    for (i = 1; i <= names; i++) {
      b = order[i]; n = count[b]
      for (k = 1; k <= n; k++) { o[k] = old[b, k]; w[k] = new[b, k]; r[k] = ratio[b, k] }
      printf "%-28s %12.1f %12.1f %10.2f\n", b, median(o, n), median(w, n), median(r, n)
    }
  }'
