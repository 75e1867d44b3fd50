#!/usr/bin/env bash
# Every performance figure of the game beside its target, measured by this one script in one run.
# Whole-process figures put chowline beside an empty project of a general-purpose engine that Debian
# packages (Godot 3: godot3-server without a window, godot3-runner with one) and beside a bare SDL2 +
# GL program (bench/floor/WindowFloor.cpp); the programs take turns, run after run, so that the
# ratios hold on a busy machine. The ratios are the figures to trust, not the absolute times.
#
#   scripts/perf.sh                          # 11 runs of each start-up, a minute of play
#   RUNS=5 PLAY_SECONDS=20 scripts/perf.sh   # quicker
#
# Figures (medians over RUNS runs; each run's three or four programs run one after the other):
#   headless start to exit      chowline --headless --frames 1        vs godot3-server, empty project;
#                               also less the time the measuring takes around /bin/true
#   headless peak memory        the maximum resident set of those runs (/usr/bin/time)
#   ten headless levels         chowline --headless --autoplay --levels 10 --seed 1, a fresh data folder
#   window start to first frame chowline --frames 1 in a 540 x 1170 window under Xvfb (software GL)
#                               vs godot3-runner on the empty project vs the bare SDL2 + GL program,
#                               from launch to the line each writes, unbuffered, once its first frame
#                               is presented
#   window peak memory          the maximum resident set of those window runs
#   files loaded                the executable plus every shared library the dynamic loader set up
#                               (LD_DEBUG=libs), counted and added up, for each program
#   play frame                  the uncapped window frame (--fps 1000) with the built-in player: median
#                               and 99th percentile, beside the floor program's own uncapped frame
#                               (clear and present only); the frame interval at 60 fps
#   draw calls a frame          glDraw* calls between two buffer swaps (apitrace) in play
#   200-item play frame         the benchmark BM_PlayFrame/200 (the real composition), CPU time and heap
#                               allocations a frame
# Installs what is missing (as root; otherwise it prints the apt-get line).
set -euo pipefail

RUNS=${RUNS:-11}
PLAY_SECONDS=${PLAY_SECONDS:-60}
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${BUILD:-$ROOT/build-perf}
JOBS=${JOBS:-6}
SCREEN="-screen 0 600x1200x24"

"$ROOT/scripts/install-deps.sh" --extra time godot3-server godot3-runner apitrace

# --- the programs ------------------------------------------------------------------------------
# Release, as shipped; the benchmarks and the floor program from the same build.
cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DCHOWLINE_TESTS=OFF -DCHOWLINE_BENCH=ON >/dev/null
cmake --build "$BUILD" --target chowline chowline_bench window_floor -j "$JOBS" >/dev/null
BIN=$BUILD/app/chowline
FLOOR=$BUILD/bench/window_floor
BENCH=$BUILD/bench/chowline_bench

WORK=$(mktemp -d "${TMPDIR:-/tmp}/chowline-perf-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/home" "$WORK/data-headless" "$WORK/data-window" "$WORK/data-play"

# --- the engine's empty project: one main scene whose script quits on the first frame ------------
# It logs with printerr: stderr is unbuffered, so the line appears when the frame is presented (print
# goes to stdout, which is held in a buffer while it is a pipe and only appears at exit).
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
		printerr("first frame (no window)")
		get_tree().quit()
	else:
		VisualServer.connect("frame_post_draw", self, "_on_frame_presented")

func _on_frame_presented():
	printerr("first frame presented")
	get_tree().quit()
EOF

# --- measuring ---------------------------------------------------------------------------------
# measure NAME PATTERN COMMAND...: runs the command once under /usr/bin/time and appends to
# $WORK/NAME.txt "seconds-to-exit seconds-to-pattern peak-kB cpu-seconds" (pattern: first output
# line that contains it, case-insensitive; "-" when not wanted or not seen; cpu: user + system, to
# the hundredth of a second that /usr/bin/time reports).
measure() {
  local name=$1 pattern=$2
  shift 2
  local rss=$WORK/rss.$$ start seen=- line
  start=$EPOCHREALTIME
  while IFS= read -r line; do
    if [ "$seen" = - ] && [ "$pattern" != - ] && [[ ${line,,} == *"${pattern,,}"* ]]; then seen=$EPOCHREALTIME; fi
  done < <(timeout 120 /usr/bin/time -f '%M %U %S' -o "$rss" "$@" 2>&1 || true)
  local end=$EPOCHREALTIME
  local kb user sys
  read -r kb user sys < <(tail -n 1 "$rss")
  awk -v s="$start" -v e="$end" -v p="$seen" -v kb="$kb" -v cpu="$(awk -v u="$user" -v y="$sys" 'BEGIN { print u + y }')" \
    'BEGIN { printf "%.6f %s %d %.3f\n", e - s, (p == "-" ? "-" : sprintf("%.6f", p - s)), kb, cpu }' >>"$WORK/$name.txt"
}

# loaded NAME EXE COMMAND...: "count bytes" of the executable EXE plus every shared library the
# dynamic loader set up while the command ran (dlopen'ed ones included), into $WORK/NAME.files.
loaded() {
  local name=$1 exe=$2
  shift 2
  LD_DEBUG=libs LD_DEBUG_OUTPUT=$WORK/ld.$name timeout 120 "$@" >/dev/null 2>&1 || true
  { echo "$exe"; grep -ho 'calling init: [^ ]*' "$WORK"/ld."$name".* | cut -d' ' -f3; } | sort -u >"$WORK/$name.libs"
  rm -f "$WORK"/ld."$name".*
  local total=0 count=0 f
  while IFS= read -r f; do
    [ -f "$f" ] || continue
    total=$((total + $(stat -L -c %s "$f")))
    count=$((count + 1))
  done <"$WORK/$name.libs"
  echo "$count $total" >"$WORK/$name.files"
}

# median FILE N: the median of column N (1-based) of FILE, ignoring "-".
median() {
  awk -v c="$2" '$c != "-" { print $c }' "$1" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR == 0) { print "-"; exit }
    print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# frame_stats FILE SKIP: "median p99 average count" of the milliseconds in FILE after the first SKIP
# lines.
frame_stats() {
  tail -n +"$(($2 + 1))" "$1" | sort -g | awk '{ v[NR] = $1; s += $1 } END {
    if (NR == 0) { print "- - - 0"; exit }
    i = int(NR * 0.99); if (i < 1) i = 1
    m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
    printf "%.3f %.3f %.3f %d\n", m, v[i], s / NR, NR }'
}

# --- headless ----------------------------------------------------------------------------------
HEADLESS=("$BIN" --headless --frames 1 --data-dir "$WORK/data-headless")
ENGINE_HEADLESS=(env HOME="$WORK/home" godot3-server --path "$PROJECT")
echo "Headless: $RUNS runs each of the start, the engine's start and ten levels (after a warm-up)..."
measure warmup - "${HEADLESS[@]}"
measure warmup - "${ENGINE_HEADLESS[@]}"
for i in $(seq "$RUNS"); do
  measure chowline-headless - "${HEADLESS[@]}"
  measure engine-headless - "${ENGINE_HEADLESS[@]}"
  # The measuring itself (timeout, /usr/bin/time, this loop) around a program that does nothing:
  # shown beside the start-up figures, which include it.
  measure harness - /bin/true
  mkdir -p "$WORK/levels-$i"  # a fresh data folder: saved progress would start at another level
  measure chowline-levels - "$BIN" --headless --autoplay --levels 10 --seed 1 --data-dir "$WORK/levels-$i"
done
loaded chowline-headless "$BIN" "${HEADLESS[@]}"
loaded engine-headless "$(command -v godot3-server)" "${ENGINE_HEADLESS[@]}"

# --- the window: one X server for all the window runs ---------------------------------------------
cat >"$WORK/window.sh" <<EOF
set -euo pipefail
$(declare -f measure loaded)
WORK=$WORK
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
WINDOW=("$BIN" --frames 1 --data-dir "$WORK/data-window")
ENGINE_WINDOW=(env HOME="$WORK/home" "$(command -v godot3-runner)" --path "$PROJECT" --resolution 540x1170 --audio-driver Dummy)
FLOOR=("$FLOOR")
measure warmup - "\${WINDOW[@]}"
measure warmup - "\${ENGINE_WINDOW[@]}"
measure warmup - "\${FLOOR[@]}"
for _ in \$(seq $RUNS); do
  measure chowline-window "first frame presented" "\${WINDOW[@]}"
  measure engine-window "first frame presented" "\${ENGINE_WINDOW[@]}"
  measure floor-window "first frame presented" "\${FLOOR[@]}"
done
loaded chowline-window "$BIN" "\${WINDOW[@]}"
loaded engine-window "$(command -v godot3-runner)" "\${ENGINE_WINDOW[@]}"
loaded floor-window "$FLOOR" "\${FLOOR[@]}"
# Play with the built-in player: the frame interval at 60 fps, then the frame cost uncapped.
"$BIN" --autoplay --frames $((PLAY_SECONDS * 60)) --frame-times "$WORK/frames-60.txt" \
  --data-dir "$WORK/data-play" >/dev/null 2>&1 || true
timeout -s INT $((PLAY_SECONDS / 2 + 1)) "$BIN" --autoplay --fps 1000 --frame-times "$WORK/frames-free.txt" \
  --data-dir "$WORK/data-play" >/dev/null 2>&1 || true
# The floor's own frame: clearing and presenting the same window as fast as it goes, right after.
"$FLOOR" --frames 3000 --frame-times "$WORK/frames-floor.txt" >/dev/null 2>&1 || true
# Draw calls: 15 s of game time at a fixed step, traced; the frames of the first 10 s (loading, menu)
# are left out.
apitrace trace -o "$WORK/play.trace" "$BIN" --autoplay --frames 900 --step 0.0166667 --fps 1000 \
  --data-dir "$WORK/data-trace" >/dev/null 2>&1 || true
EOF
echo "Window: $RUNS runs each of the three first frames under Xvfb, then ${PLAY_SECONDS} s of play..."
mkdir -p "$WORK/data-trace"
xvfb-run -a -s "$SCREEN" bash "$WORK/window.sh"
if [ -f "$WORK/play.trace" ]; then
  apitrace dump "$WORK/play.trace" 2>/dev/null |
    awk '/ glDraw/ { d++ } /SwapBuffers\(/ { print d; d = 0 }' | tail -n +601 >"$WORK/draws.txt"
fi

echo "Benchmark: the 200-item play frame..."
"$BENCH" --benchmark_filter='BM_PlayFrame/200$' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
  --benchmark_format=csv 2>/dev/null >"$WORK/bench.csv" || true

# --- the table ---------------------------------------------------------------------------------
# figure NAME VALUE UNIT VERDICT: one row.
figure() { printf "%-46s %-44s %s\n" "$1" "$2" "$3"; }
# verdict VALUE OP LIMIT: "met" or "MISSED" for VALUE >= LIMIT (OP ge) or VALUE <= LIMIT (OP le).
verdict() {
  awk -v v="$1" -v op="$2" -v l="$3" 'BEGIN {
    if (v == "-" || v == "") { print "no figure"; exit }
    ok = (op == "ge") ? (v >= l) : (v <= l)
    printf "target %s %g: %s\n", (op == "ge" ? ">=" : "<="), l, (ok ? "met" : "MISSED") }'
}
calc() { awk "BEGIN { a = \"$2\"; b = \"$3\"; if (a == \"-\" || b == \"-\" || a == \"\" || b == \"\") { print \"-\"; exit } printf \"$1\n\", $4 }"; }

ch=$WORK/chowline-headless.txt en=$WORK/engine-headless.txt lv=$WORK/chowline-levels.txt
cw=$WORK/chowline-window.txt ew=$WORK/engine-window.txt fw=$WORK/floor-window.txt
for f in "$cw" "$ew" "$fw"; do [ -f "$f" ] || : >"$f"; done

ch_s=$(median "$ch" 1) en_s=$(median "$en" 1)
ch_kb=$(median "$ch" 3) en_kb=$(median "$en" 3)
lv_s=$(median "$lv" 1)
cw_s=$(median "$cw" 2) ew_s=$(median "$ew" 2) fw_s=$(median "$fw" 2)
cw_kb=$(median "$cw" 3) ew_kb=$(median "$ew" 3) fw_kb=$(median "$fw" 3)

echo
echo "chowline: $BIN (Release)"
echo "engine:   Godot $(godot3-server --version 2>/dev/null | head -n 1), an empty project (one scene, quits on its first frame)"
echo "floor:    $FLOOR (a bare SDL2 + GL window that presents one cleared frame)"
echo "machine:  $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
echo "Medians of $RUNS runs each, the programs taking turns. Ratios are the figures to trust."
echo
figure "figure" "measured" "target"
r=$(calc "%.1f" "$ch_s" "$en_s" "b / a")
v=$(calc "%.6f" "$ch_s" "$en_s" "b / a")  # the verdict on the unrounded ratio
figure "headless start to exit" "$(calc "%.1f ms" "$ch_s" 0 "a * 1000") vs engine $(calc "%.1f ms" "$en_s" 0 "a * 1000"): ${r}x" "$(verdict "$v" ge 8)"
hn_s=$(median "$WORK/harness.txt" 1)
r=$(calc "%.1f" "$ch_s" "$en_s" "(b - $hn_s) / (a - $hn_s)")
v=$(calc "%.6f" "$ch_s" "$en_s" "(b - $hn_s) / (a - $hn_s)")  # the verdict on the unrounded ratio
figure "  less the measuring ($(calc "%.1f ms" "$hn_s" 0 "a * 1000") for /bin/true)" "$(calc "%.1f ms" "$ch_s" 0 "(a - $hn_s) * 1000") vs engine $(calc "%.1f ms" "$en_s" 0 "(a - $hn_s) * 1000"): ${r}x" "$(verdict "$v" ge 8)"
figure "headless peak memory" "$(calc "%.1f MB" "$ch_kb" 0 "a / 1000") (engine $(calc "%.1f MB" "$en_kb" 0 "a / 1000"))" "$(verdict "$(calc "%.2f" "$ch_kb" 0 "a / 1000")" le 13)"
figure "ten headless levels, wall" "$(calc "%.0f ms" "$lv_s" 0 "a * 1000") (CPU time $(calc "%.0f ms" "$(median "$lv" 4)" 0 "a * 1000"))" "$(verdict "$(calc "%.1f" "$lv_s" 0 "a * 1000")" le 150)"
if [ -s "$cw" ]; then
  r=$(calc "%.2f" "$cw_s" "$ew_s" "b / a")
  v=$(calc "%.6f" "$cw_s" "$ew_s" "b / a")  # the verdict on the unrounded ratio
  figure "window start to first frame vs engine" "$(calc "%.1f ms" "$cw_s" 0 "a * 1000") vs engine $(calc "%.1f ms" "$ew_s" 0 "a * 1000"): ${r}x" "$(verdict "$v" ge 5)"
  r=$(calc "%.2f" "$cw_s" "$fw_s" "a / b")
  v=$(calc "%.6f" "$cw_s" "$fw_s" "a / b")  # the verdict on the unrounded ratio
  figure "window start to first frame vs floor" "vs floor $(calc "%.1f ms" "$fw_s" 0 "a * 1000"): ${r}x the floor" "$(verdict "$v" le 1.6)"
  r=$(calc "%.3f" "$cw_kb" "$fw_kb" "a / b")
  v=$(calc "%.6f" "$cw_kb" "$fw_kb" "a / b")  # the verdict on the unrounded ratio
  figure "window peak memory vs floor" "$(calc "%.1f MB" "$cw_kb" 0 "a / 1000") vs floor $(calc "%.1f MB" "$fw_kb" 0 "a / 1000"): ${r}x" "$(verdict "$v" le 1.3)"
  figure "" "(engine $(calc "%.1f MB" "$ew_kb" 0 "a / 1000"))" ""
else
  figure "window figures" "no window under Xvfb in this run" ""
fi
if [ -f "$WORK/frames-free.txt" ]; then
  read -r med p99 avg n < <(frame_stats "$WORK/frames-free.txt" 60)
  figure "uncapped window frame, median" "$med ms (99th percentile $p99 ms, $n frames)" "$(verdict "$med" le 2.5)"
fi
if [ -f "$WORK/frames-floor.txt" ]; then
  read -r fmed fp99 favg fn < <(frame_stats "$WORK/frames-floor.txt" 60)
  figure "  the floor's frame (clear and present)" "$fmed ms (99th percentile $fp99 ms, $fn frames)" ""
fi
if [ -s "$WORK/draws.txt" ]; then
  read -r dmed dmax < <(sort -g "$WORK/draws.txt" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)], v[NR] }')
  figure "draw calls a frame, median (most)" "$dmed ($dmax)" "$(verdict "$dmax" le 30)"
fi
us=$(awk -F, '/BM_PlayFrame\/200_median/ { gsub(/"/, ""); print $4 * ($5 == "ns" ? 0.001 : 1) }' "$WORK/bench.csv")
allocs=$(awk -F, 'NR == 1 { for (i = 1; i <= NF; i++) if ($i ~ /allocs/) c = i } /BM_PlayFrame\/200_median/ { print $c }' "$WORK/bench.csv")
figure "200-item play frame (with DesktopControls)" "$(calc "%.1f us" "$us" 0 "a"), ${allocs:--} heap allocations a frame" "$(verdict "$us" le 80), zero allocations"
if [ -f "$WORK/frames-60.txt" ]; then
  read -r med p99 avg n < <(frame_stats "$WORK/frames-60.txt" 60)
  figure "frame interval at 60 fps" "average $avg ms (99th percentile $p99 ms, $n frames)" ""
fi
for p in chowline-headless engine-headless chowline-window engine-window floor-window; do
  if [ -f "$WORK/$p.files" ]; then
    read -r n bytes <"$WORK/$p.files"
    figure "files loaded: $p" "$n files, $(calc "%.1f MB" "$bytes" 0 "a / 1000000")" ""
  fi
done
