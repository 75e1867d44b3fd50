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

# run NAME BIN: one round of one build; appends "benchmark microseconds" lines (the medians of the
# repetitions, CPU time) to $WORK/NAME.txt.
run() {
  "$2" --benchmark_filter="$FILTER" --benchmark_repetitions="$REPS" --benchmark_report_aggregates_only=true \
    --benchmark_format=json 2>/dev/null |
    python3 -c '
import json, sys
to_us = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
for b in json.load(sys.stdin)["benchmarks"]:
    # One repetition reports no aggregates: its one run is the median.
    if b.get("aggregate_name") == "median" or b.get("repetitions", 1) == 1:
        print(b["run_name"], b["cpu_time"] * to_us[b["time_unit"]])' >>"$WORK/$1.txt"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$ROUNDS"); do
  run old "$OLD"
  run new "$NEW"
  echo "round $round of $ROUNDS done"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Per benchmark: the median of the rounds for each build, and the median of the rounds' ratios.
python3 - "$WORK/old.txt" "$WORK/new.txt" <<'PY'
import statistics, sys
def rounds(path):
    out = {}
    for line in open(path):
        name, us = line.split()
        out.setdefault(name, []).append(float(us))
    return out
old, new = rounds(sys.argv[1]), rounds(sys.argv[2])
if list(old) != list(new):
    sys.exit("the two builds ran different benchmarks: %s and %s" % (list(old), list(new)))
print("%-32s %12s %12s %8s" % ("benchmark (CPU time, us)", "old", "new", "new/old"))
for name in old:
    ratios = [n / o for o, n in zip(old[name], new[name])]
    print("%-32s %12.3f %12.3f %8.2f" % (name, statistics.median(old[name]), statistics.median(new[name]),
                                       statistics.median(ratios)))
PY
