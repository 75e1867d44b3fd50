#!/usr/bin/env bash
# Soak run, by hand (not in CI): the built-in player plays long headless runs and the figures that
# must stay flat are printed: the peak memory (/usr/bin/time -v) after 10, 100 and 1000 levels, and,
# level by level (--stats), the live scene objects, routines, tweens and resident memory. Then the
# sanitizer build (ASan + UBSan, leak check on) plays 100 levels and must finish clean.
#
#   scripts/soak.sh                 # everything (about an hour on one core)
#   LEVELS="10 100" ASAN_LEVELS=20 scripts/soak.sh   # a shorter pass
#
# Settings (environment): LEVELS, ASAN_LEVELS (0 skips the sanitizer run), SEED, JOBS, SOAK_BUILD
# (default build-soak, RelWithDebInfo), ASAN_BUILD (default build-asan), OUT (results folder,
# default a fresh temporary one), CMAKE_FLAGS (added to both configurations).
set -euo pipefail
cd "$(dirname "$0")/.."

LEVELS=${LEVELS:-"10 100 1000"}
ASAN_LEVELS=${ASAN_LEVELS:-100}
SEED=${SEED:-7}
JOBS=${JOBS:-3}
SOAK_BUILD=${SOAK_BUILD:-build-soak}
ASAN_BUILD=${ASAN_BUILD:-build-asan}
CMAKE_FLAGS=${CMAKE_FLAGS:-"-DCHOWLINE_WINDOW=OFF -DCHOWLINE_BENCH=OFF"}
OUT=${OUT:-$(mktemp -d "${TMPDIR:-/tmp}/chowline-soak-XXXXXX")}
mkdir -p "$OUT"

# GNU time gives the peak resident memory; install it when it is missing.
if [ ! -x /usr/bin/time ]; then
    echo "soak: installing the 'time' package"
    if [ "$(id -u)" -eq 0 ]; then
        apt-get install -y time >/dev/null
    else
        sudo apt-get install -y time >/dev/null
    fi
fi

build() {  # build <dir> <cmake arguments...>: configures once, then builds the executable only
    local dir=$1
    shift
    # shellcheck disable=SC2086
    cmake -S . -B "$dir" "$@" $CMAKE_FLAGS >"$OUT/$(basename "$dir")-configure.log"
    cmake --build "$dir" --target chowline -j "$JOBS" >"$OUT/$(basename "$dir")-build.log"
}

# The peak resident memory in kB of a /usr/bin/time -v report.
peak_kb() { awk -F': ' '/Maximum resident set size/ {print $2}' "$1"; }

# The stats line of level <n> in <file>, as "objects routines tweens rss".
stats_at() {
    awk -v n="$2" '$1 == "stats" && $3 == n":" {gsub(",", ""); print $5, $7, $9, $11}' "$1"
}

fail=0
echo "soak: results in $OUT"
build "$SOAK_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo
bin="$SOAK_BUILD/app/chowline"

printf '%-8s %-12s %-34s %-34s %s\n' levels "peak RSS kB" "level 10: objects/routines/tweens" \
    "last: objects/routines/tweens" "rss kB level 10 -> last" | tee "$OUT/summary.txt"
for n in $LEVELS; do
    data="$OUT/data-$n"
    rm -rf "$data"
    start=$(date +%s)
    if ! /usr/bin/time -v -o "$OUT/time-$n.txt" "$bin" --headless --autoplay --levels "$n" --seed "$SEED" \
        --stats --data-dir "$data" >"$OUT/run-$n.out" 2>"$OUT/run-$n.err"; then
        echo "soak: the $n-level run failed; see $OUT/run-$n.err" | tee -a "$OUT/summary.txt"
        fail=1
        continue
    fi
    played=$(grep -c '^level ' "$OUT/run-$n.out" || true)
    if [ "$played" -ne "$n" ]; then
        echo "soak: the $n-level run printed $played level lines" | tee -a "$OUT/summary.txt"
        fail=1
    fi
    first=10
    [ "$n" -lt 10 ] && first=$n
    read -r o1 r1 t1 m1 <<<"$(stats_at "$OUT/run-$n.out" "$first")"
    read -r o2 r2 t2 m2 <<<"$(stats_at "$OUT/run-$n.out" "$n")"
    printf '%-8s %-12s %-34s %-34s %s\n' "$n" "$(peak_kb "$OUT/time-$n.txt")" "$o1/$r1/$t1" "$o2/$r2/$t2" \
        "$m1 -> $m2 ($(($(date +%s) - start)) s)" | tee -a "$OUT/summary.txt"
    # Flat after the first levels: the most objects seen after level 10 may not pass the most seen
    # in levels 1-10 by more than a tenth (food on the belt varies), and the resident memory may not
    # grow by more than 256 kB after level 10 (what a run keeps on purpose, its per-level results,
    # is about 64 bytes a level; the sound record that grew by every sound added 0.55 kB a level).
    awk -v first="$first" '
        $1 == "stats" {gsub(",", ""); lvl = $3 + 0; obj = $5 + 0; rss = $11 + 0
            if (lvl <= first) { if (obj > early) early = obj; if (lvl == first) base = rss }
            else { if (obj > late) late = obj; if (rss > top) top = rss } }
        END {
            bad = 0
            if (late > early * 1.1 + 1) { printf "soak: objects grew: %d after level %d, %d before\n", late, first, early; bad = 1 }
            if (top > base + 256) { printf "soak: resident memory grew: %d kB after level %d, %d kB at it\n", top, first, base; bad = 1 }
            exit bad
        }' "$OUT/run-$n.out" | tee -a "$OUT/summary.txt" || fail=1
done

if [ "$ASAN_LEVELS" -gt 0 ]; then
    build "$ASAN_BUILD" -DCMAKE_BUILD_TYPE=Debug -DCHOWLINE_SANITIZE=ON
    data="$OUT/data-asan"
    rm -rf "$data"
    start=$(date +%s)
    status=0
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        /usr/bin/time -v -o "$OUT/time-asan.txt" "$ASAN_BUILD/app/chowline" --headless --autoplay \
        --levels "$ASAN_LEVELS" --seed "$SEED" --stats --data-dir "$data" >"$OUT/run-asan.out" \
        2>"$OUT/run-asan.err" || status=$?
    played=$(grep -c '^level ' "$OUT/run-asan.out" || true)
    findings=$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$OUT/run-asan.err" || true)
    echo "sanitizer build: $played of $ASAN_LEVELS levels, exit $status, $findings sanitizer report(s)," \
        "peak RSS $(peak_kb "$OUT/time-asan.txt") kB ($(($(date +%s) - start)) s)" | tee -a "$OUT/summary.txt"
    if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ] || [ "$played" -ne "$ASAN_LEVELS" ]; then
        echo "soak: the sanitizer run is not clean; see $OUT/run-asan.err" | tee -a "$OUT/summary.txt"
        fail=1
    fi
fi

[ "$fail" -eq 0 ] && echo "soak: flat and clean" || echo "soak: FAILED"
exit "$fail"
