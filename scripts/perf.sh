#!/usr/bin/env bash
# Whole-process figures of chowline beside an empty project of a general-purpose engine that Debian
# packages (Godot 3: godot3-server without a window, godot3-runner with one), measured by this one
# script in one run, the two programs taking turns, so that the ratios hold on a busy machine.
#
#   scripts/perf.sh                       # 7 runs of each start-up, a minute of play
#   RUNS=3 PLAY_SECONDS=10 scripts/perf.sh  # quicker
#   CHOWLINE_BIN=build/app/chowline scripts/perf.sh   # measure that executable (no build)
#
# Figures (medians over RUNS runs):
#   headless start to exit   chowline --headless --frames 1   vs  godot3-server on the empty project
#   window start to frame    chowline --frames 1 (window)     vs  godot3-runner on the empty project,
#                            from launch to the log line saying the first frame was presented
#   peak memory              maximum resident set size of each of those runs (/usr/bin/time)
#   executable size          chowline stripped                vs  the engine's runner binary
#   frame time during play   chowline --autoplay in its 540 x 1170 window: the frame interval at
#                            60 fps (average, 99th percentile) over PLAY_SECONDS, and the frame cost
#                            with the limiter lifted (--fps 1000) over a quarter of that
# The window figures need Xvfb and a build with the window backend; without one they are skipped.
# Installs what is missing (as root; otherwise it prints the apt-get line).
set -euo pipefail

RUNS=${RUNS:-7}
PLAY_SECONDS=${PLAY_SECONDS:-60}
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-perf}
JOBS=${JOBS:-$(nproc)}
SCREEN="-screen 0 600x1200x24"

# --- tools -------------------------------------------------------------------------------------
need=()
[ -x /usr/bin/time ] || need+=(time)
command -v xvfb-run >/dev/null || need+=(xvfb xauth)
command -v godot3-server >/dev/null || need+=(godot3-server)
command -v godot3-runner >/dev/null || need+=(godot3-runner)
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing: ${need[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq || true
    apt-get install -y -qq "${need[@]}" >/dev/null
  else
    echo "perf.sh needs: sudo apt-get install -y ${need[*]}" >&2
    exit 1
  fi
fi

# --- the executable ----------------------------------------------------------------------------
if [ -n "${CHOWLINE_BIN:-}" ]; then
  BIN=$(realpath "$CHOWLINE_BIN")
else
  "$ROOT/scripts/install-deps.sh"
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCHOWLINE_TESTS=OFF -DCHOWLINE_BENCH=OFF >/dev/null
  cmake --build "$BUILD" --target chowline -j "$JOBS" >/dev/null
  BIN=$BUILD/app/chowline
fi

WORK=$(mktemp -d "${TMPDIR:-/tmp}/chowline-perf-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home" "$WORK/data-headless" "$WORK/data-window" "$WORK/data-play"

# --- the engine's empty project: one main scene whose script quits on the first frame ------------
PROJECT=$WORK/empty-project
mkdir -p "$PROJECT"
cat >"$PROJECT/project.godot" <<'EOF'
config_version=4

[application]
config/name="Empty"
run/main_scene="res://Main.tscn"
EOF
cat >"$PROJECT/Main.tscn" <<'EOF'
[gd_scene load_steps=2 format=2]

[ext_resource path="res://Main.gd" type="Script" id=1]

[node name="Main" type="Node"]
script = ExtResource( 1 )
EOF
cat >"$PROJECT/Main.gd" <<'EOF'
extends Node

# Quits on the first frame: once it has been presented when there is a window, at once in the
# server build, which draws nothing.
func _ready():
	if OS.get_name() == "Server":
		print("first frame (no window)")
		get_tree().quit()
	else:
		VisualServer.connect("frame_post_draw", self, "_on_frame_presented")

func _on_frame_presented():
	print("first frame presented")
	get_tree().quit()
EOF

# --- measuring ---------------------------------------------------------------------------------
# measure NAME PATTERN COMMAND...: runs the command once under /usr/bin/time and appends to
# $WORK/NAME.txt "seconds-to-exit seconds-to-pattern peak-kB" (pattern: first output line that
# contains it, case-insensitive; "-" when not wanted or not seen).
measure() {
  local name=$1 pattern=$2
  shift 2
  local rss=$WORK/rss.$$ start seen=- line
  start=$EPOCHREALTIME
  while IFS= read -r line; do
    if [ "$seen" = - ] && [ "$pattern" != - ] && [[ ${line,,} == *"${pattern,,}"* ]]; then seen=$EPOCHREALTIME; fi
  done < <(timeout 120 /usr/bin/time -f %M -o "$rss" "$@" 2>&1 || true)
  local end=$EPOCHREALTIME
  local kb
  kb=$(tail -n 1 "$rss")
  awk -v s="$start" -v e="$end" -v p="$seen" -v kb="$kb" \
    'BEGIN { printf "%.6f %s %d\n", e - s, (p == "-" ? "-" : sprintf("%.6f", p - s)), kb }' >>"$WORK/$name.txt"
}

# column FILE N: the median of column N (1-based) of FILE, ignoring "-".
median() {
  awk -v c="$2" '$c != "-" { print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "-"; exit }
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# frame_stats FILE SKIP: "average p99 count" of the milliseconds in FILE after the first SKIP lines.
frame_stats() {
  tail -n +"$(($2 + 1))" "$1" | sort -g | awk '{ v[NR] = $1; s += $1 } END {
    if (NR == 0) { print "- - 0"; exit }
    i = int(NR * 0.99); if (i < 1) i = 1
    printf "%.3f %.3f %d\n", s / NR, v[i], NR }'
}

HEADLESS=("$BIN" --headless --frames 1 --data-dir "$WORK/data-headless")
ENGINE_HEADLESS=(env HOME="$WORK/home" godot3-server --path "$PROJECT")
echo "Headless start to exit: $RUNS runs each (after one warm-up run)..."
measure warmup - "${HEADLESS[@]}"
measure warmup - "${ENGINE_HEADLESS[@]}"
for _ in $(seq "$RUNS"); do
  measure chowline-headless - "${HEADLESS[@]}"
  measure engine-headless - "${ENGINE_HEADLESS[@]}"
done

# The window runs share one X server, started once.
cat >"$WORK/window.sh" <<EOF
set -euo pipefail
$(declare -f measure)
WORK=$WORK
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
WINDOW=("$BIN" --frames 1 --data-dir "$WORK/data-window")
ENGINE_WINDOW=(env HOME="$WORK/home" godot3-runner --path "$PROJECT" --resolution 540x1170 --audio-driver Dummy)
# Does this build open a window? It logs when its first frame is presented.
measure probe "first frame presented" "\${WINDOW[@]}"
has_window=\$(awk '\$2 != "-" { print "yes" }' "$WORK/probe.txt")
[ -n "\$has_window" ] && touch "$WORK/has-window"
measure warmup - "\${ENGINE_WINDOW[@]}"
for _ in \$(seq $RUNS); do
  [ -n "\$has_window" ] && measure chowline-window "first frame presented" "\${WINDOW[@]}"
  measure engine-window "first frame presented" "\${ENGINE_WINDOW[@]}"
done
if [ -n "\$has_window" ]; then
  "$BIN" --autoplay --frames $((PLAY_SECONDS * 60)) --frame-times "$WORK/frames-60.txt" \
    --data-dir "$WORK/data-play" >/dev/null 2>&1 || true
  timeout -s INT $((PLAY_SECONDS / 4 + 1)) "$BIN" --autoplay --fps 1000 --frame-times "$WORK/frames-free.txt" \
    --data-dir "$WORK/data-play" >/dev/null 2>&1 || true
fi
EOF
echo "Window start to first frame under Xvfb: $RUNS runs each, then ${PLAY_SECONDS} s of play..."
xvfb-run -a -s "$SCREEN" bash "$WORK/window.sh"

# --- the table ---------------------------------------------------------------------------------
row() { # label chowline engine unit scale target-ratio
  awk -v l="$1" -v a="$2" -v b="$3" -v u="$4" -v k="$5" -v t="$6" 'BEGIN {
    if (a == "-" || b == "-") { printf "%-34s %12s %12s %9s %s\n", l, (a == "-" ? "-" : sprintf("%.1f %s", a * k, u)), (b == "-" ? "-" : sprintf("%.1f %s", b * k, u)), "-", (t == "" ? "" : "(no figure)"); exit }
    r = b / a
    verdict = t == "" ? "" : (r >= t ? sprintf("target >= %gx: met", t) : sprintf("target >= %gx: MISSED", t))
    printf "%-34s %9.1f %-2s %9.1f %-2s %8.1fx %s\n", l, a * k, u, b * k, u, r, verdict }'
}

ch=$WORK/chowline-headless.txt en=$WORK/engine-headless.txt
cw=$WORK/chowline-window.txt ew=$WORK/engine-window.txt
[ -f "$cw" ] || : >"$cw"
size_bin=$WORK/chowline.stripped
strip -o "$size_bin" "$BIN"
engine_runner=$(command -v godot3-runner)

echo
echo "chowline: $BIN"
echo "engine:   Godot $(godot3-server --version 2>/dev/null | head -n 1), an empty project (one scene, quits on its first frame)"
echo "machine:  $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Medians of $RUNS runs each, the two programs taking turns; ratio = engine / chowline."
printf "%-34s %12s %12s %9s\n" "figure" "chowline" "engine" "ratio"
row "headless start to exit" "$(median "$ch" 1)" "$(median "$en" 1)" ms 1000 2
row "headless peak memory" "$(median "$ch" 3)" "$(median "$en" 3)" MB 0.001 ""
if [ -f "$WORK/has-window" ]; then
  row "window start to first frame" "$(median "$cw" 2)" "$(median "$ew" 2)" ms 1000 5
  row "window peak memory" "$(median "$cw" 3)" "$(median "$ew" 3)" MB 0.001 3
else
  row "window start to first frame" - "$(median "$ew" 2)" ms 1000 5
  row "window peak memory" - "$(median "$ew" 3)" MB 0.001 3
  echo "  (this chowline build opens no window: its window figures are skipped)"
fi
row "executable size (stripped)" "$(stat -c %s "$size_bin")" "$(stat -c %s "$engine_runner")" MB 0.000001 ""
# Play in the 540 x 1170 window with the built-in player; the first second (60 frames) is left out.
if [ -f "$WORK/frames-60.txt" ]; then
  read -r avg p99 n < <(frame_stats "$WORK/frames-60.txt" 60)
  printf "%-34s %9s ms average, %s ms 99th percentile, %s frames\n" "play frame interval at 60 fps" "$avg" "$p99" "$n"
fi
if [ -f "$WORK/frames-free.txt" ]; then
  read -r avg p99 n < <(frame_stats "$WORK/frames-free.txt" 60)
  printf "%-34s %9s ms average, %s ms 99th percentile, %s frames\n" "play frame cost, --fps 1000" "$avg" "$p99" "$n"
fi
