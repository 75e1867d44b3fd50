#!/usr/bin/env bash
# The renderer's figures in the 540 x 1170 window under Xvfb (software GL): the cost of an uncapped
# frame (median and 90th percentile of --frame-times) and the draw calls and triangles a frame (the
# renderer's own line when it goes), for one executable, or for two taking turns run by run so that
# their ratio holds on a busy machine.
#
#   scripts/render-perf.sh                      # build/app/chowline
#   scripts/render-perf.sh NEW OLD              # two builds, alternating; ratio NEW / OLD
#   ROUNDS=7 FRAMES=1200 scripts/render-perf.sh NEW OLD
#
# Every run plays the same frames: the built-in player, seed 3, a fixed game step of 1/60 s, the
# frame limiter lifted (--fps 1000), FRAMES frames from the start; the first SKIP frames (start-up,
# menu) are left out of the frame times. The draw-call figures cover every frame of the run.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ROUNDS=${ROUNDS:-5}
FRAMES=${FRAMES:-900}
SKIP=${SKIP:-60}
NEW=$(realpath "${1:-$ROOT/build/app/chowline}")
OLD=${2:+$(realpath "$2")}

# On a private X server of its own, whatever display there is.
if [ -z "${RENDER_PERF_ON_XVFB:-}" ]; then
  command -v xvfb-run >/dev/null || { echo "render-perf.sh needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 1; }
  RENDER_PERF_ON_XVFB=1 exec xvfb-run -a -s "-screen 0 600x1200x24" "$0" "$@"
fi
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy

WORK=$(mktemp -d "${TMPDIR:-/tmp}/chowline-render-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# median FILE: the median of the numbers in FILE after the first SKIP lines; p90 likewise.
median() { tail -n +"$((SKIP + 1))" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
p90() { tail -n +"$((SKIP + 1))" "$1" | sort -g | awk '{ v[NR] = $1 } END { i = int(NR * 0.9); if (i < 1) i = 1; print v[i] }'; }

# play NAME BIN ROUND: one run; appends "median p90" to $WORK/NAME.txt and keeps the log.
play() {
  local name=$1 bin=$2 round=$3 data=$WORK/data-$1-$3
  "$bin" --autoplay --seed 3 --step 0.0166667 --fps 1000 --frames "$FRAMES" \
    --frame-times "$WORK/$name-$round.frames" --data-dir "$data" >"$WORK/$name-$round.log" 2>&1
  echo "$(median "$WORK/$name-$round.frames") $(p90 "$WORK/$name-$round.frames")" >>"$WORK/$name.txt"
}

for round in $(seq "$ROUNDS"); do
  play new "$NEW" "$round"
  line="run $round: new $(tail -n 1 "$WORK/new.txt" | cut -d' ' -f1) ms"
  if [ -n "$OLD" ]; then
    play old "$OLD" "$round"
    line="$line, old $(tail -n 1 "$WORK/old.txt" | cut -d' ' -f1) ms"
  fi
  echo "$line"
done

# summary NAME BIN: the medians over the runs, the renderer's draw-call line of the last run and the
# window's time presenting.
summary() {
  local name=$1 bin=$2 med p draws present
  med=$(awk '{ print $1 }' "$WORK/$name.txt" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  p=$(awk '{ print $2 }' "$WORK/$name.txt" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  draws=$(grep -ho 'draw calls a frame: .*' "$WORK/$name-$ROUNDS.log" | tail -n 1 || true)
  present=$(grep -ho 'presenting: .*' "$WORK/$name-$ROUNDS.log" | tail -n 1 || true)
  echo "$name: $bin"
  echo "  uncapped frame: median $med ms (90th percentile $p ms), medians of $ROUNDS runs of $FRAMES frames"
  echo "  ${draws:-draw calls: this build does not report them}"
  [ -z "$present" ] || echo "  $present (the driver finishing each frame, then the copy to the screen)"
}
echo
echo "machine: $(nproc) CPUs, load $(cut -d' ' -f1-3 /proc/loadavg)"
summary new "$NEW"
if [ -n "$OLD" ]; then
  summary old "$OLD"
  paste -d' ' "$WORK/new.txt" "$WORK/old.txt" | awk '{ print $1 / $3 }' | sort -g |
    awk '{ v[NR] = $1 } END { printf "ratio new / old: %.2f (median of the %d paired runs)\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, NR }'
fi
