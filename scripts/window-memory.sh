#!/usr/bin/env bash
# The window's peak memory, paired: the maximum resident set (/usr/bin/time) of `chowline --frames 1`
# in a 540 x 1170 window under Xvfb (llvmpipe), for one or more builds, beside the bare SDL2 + GL
# window floor (bench/floor/WindowFloor.cpp) and the same floor drawing one shaded triangle
# (bench/floor/TriangleFloor.cpp), all taking turns run after run under one X server; medians.
#
#   scripts/window-memory.sh                               build-perf/app/chowline
#   RUNS=11 scripts/window-memory.sh NEW/chowline OLD/chowline
#
# Each build has its own data folder and one warm-up run first, as a player's second start finds
# it (the shader programs kept by the first); COLD=1 gives every run a fresh data folder instead, a
# first start. The floor programs come from build-perf (scripts/perf.sh builds them; FLOOR_BUILD
# names another build folder).
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
RUNS=${RUNS:-7}
COLD=${COLD:-0}
FLOOR_BUILD=${FLOOR_BUILD:-$ROOT/build-perf}
FLOOR=$FLOOR_BUILD/bench/window_floor
TRIANGLE=$FLOOR_BUILD/bench/window_floor_triangle
[ $# -gt 0 ] || set -- "$ROOT/build-perf/app/chowline"
for program in "$@" "$FLOOR" "$TRIANGLE"; do
  [ -x "$program" ] || { echo "window-memory: no program $program (build it first: scripts/perf.sh builds build-perf)" >&2; exit 1; }
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/chowline-memory-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
cat >"$WORK/run.sh" <<EOF
set -u
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
# peak NAME COMMAND...: appends the command's maximum resident set in kB to \$WORK/NAME.
peak() { local name=\$1; shift; /usr/bin/time -f %M -o "$WORK/time" "\$@" >/dev/null 2>&1 || true; tail -n 1 "$WORK/time" >>"$WORK/\$name"; }
data() { if [ "$COLD" = 1 ]; then mktemp -d "$WORK/data-XXXXXX"; else mkdir -p "$WORK/data-\$1"; echo "$WORK/data-\$1"; fi; }
i=0
for program in $*; do i=\$((i + 1)); peak warmup "\$program" --frames 1 --data-dir "\$(data \$i)"; done
peak warmup "$FLOOR"
for _ in \$(seq $RUNS); do
  i=0
  for program in $*; do i=\$((i + 1)); peak "game-\$i" "\$program" --frames 1 --data-dir "\$(data \$i)"; done
  peak floor "$FLOOR"
  peak triangle "$TRIANGLE"
done
EOF
xvfb-run -a -s "-screen 0 600x1200x24" bash "$WORK/run.sh"

if [ "${BREAKDOWN:-0}" = 1 ]; then
  # A preloaded SDL_GL_SwapWindow that copies /proc/self/smaps to $SMAPS_OUT after the first present.
  cat >"$WORK/smaps.c" <<'CODE'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
void SDL_GL_SwapWindow(void *window) {
  static void (*real)(void *);
  static int done;
  if (!real) {
    void *sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
    real = (void (*)(void *))dlsym(sdl ? sdl : RTLD_NEXT, "SDL_GL_SwapWindow");
  }
  real(window);
  const char *out = getenv("SMAPS_OUT");
  if (done++ || !out) return;
  FILE *in = fopen("/proc/self/smaps", "r"), *to = fopen(out, "w");
  char line[4096];
  while (in && to && fgets(line, sizeof line, in)) fputs(line, to);
  if (in) fclose(in);
  if (to) fclose(to);
}
CODE
  cc -shared -fPIC -O1 -o "$WORK/smaps.so" "$WORK/smaps.c" -ldl
  cat >"$WORK/breakdown.sh" <<SHELL
export SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy
SMAPS_OUT="$WORK/smaps-game" LD_PRELOAD="$WORK/smaps.so" "$1" --frames 1 --data-dir "$WORK/data-1" >/dev/null 2>&1
SMAPS_OUT="$WORK/smaps-floor" LD_PRELOAD="$WORK/smaps.so" "$FLOOR" >/dev/null 2>&1
SMAPS_OUT="$WORK/smaps-triangle" LD_PRELOAD="$WORK/smaps.so" "$TRIANGLE" >/dev/null 2>&1
SHELL
  xvfb-run -a -s "-screen 0 600x1200x24" bash "$WORK/breakdown.sh"
  echo "Resident kB as the first frame is presented, by mapping (a file's code marked \"code\"):"
  printf "  %-38s %9s %9s %9s %9s\n" "" "game" "floor" "triangle" "game-floor"
  # Each file: mapping lines name the mapping (6th field; none: anonymous), Rss lines follow.
  awk -v files=3 '
    FNR == 1 { f++ }
    /^[0-9a-f]+-[0-9a-f]+ / {
      name = $6; if (name == "") name = "[anonymous]"
      else if (substr(name, 1, 1) == "/") { n = split(name, part, "/"); name = part[n] }
      if ($2 ~ /x/ && substr(name, 1, 1) != "[") name = name " code"
      next
    }
    /^Rss:/ { rss[name, f] += $2; seen[name] = 1; total[f] += $2 }
    END {
      for (n in seen) {
        d = rss[n, 1] - rss[n, 2]
        if (d >= 64 || d <= -64) printf "%d\t  %-38s %9d %9d %9d %+9d\n", d, n, rss[n, 1], rss[n, 2], rss[n, 3], d
      }
      printf "%d\t  %-38s %9d %9d %9d %+9d\n", -1e9, "all", total[1], total[2], total[3], total[1] - total[2]
    }' "$WORK/smaps-game" "$WORK/smaps-floor" "$WORK/smaps-triangle" | sort -t"$(printf '\t')" -k1,1nr | cut -f2-
  echo
fi

median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
floor=$(median "$WORK/floor")
echo "Peak resident memory at the first frame, medians of $RUNS runs each ($([ "$COLD" = 1 ] && echo "first starts" || echo "later starts")); load $(cut -d' ' -f1-3 /proc/loadavg)"
awk -v f="$floor" 'BEGIN { printf "  %-56s %7.1f MB\n", "floor (bare window, cleared frame)", f / 1000 }'
awk -v t="$(median "$WORK/triangle")" -v f="$floor" \
  'BEGIN { printf "  %-56s %7.1f MB  %.3fx the floor\n", "floor drawing one shaded triangle", t / 1000, t / f }'
i=0
for program in "$@"; do
  i=$((i + 1))
  awk -v g="$(median "$WORK/game-$i")" -v f="$floor" -v p="$program" \
    'BEGIN { printf "  %-56s %7.1f MB  %.3fx the floor\n", p, g / 1000, g / f }'
done
