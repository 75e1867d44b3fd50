#!/usr/bin/env bash
# Regenerates every screenshot in docs/ with the game's own --screenshot, each in a fresh data folder
# on a private X server (xvfb-run), the built-in player on seed 3 and frames of exactly 1/60 s of
# game time, so that a picture shows the same moment of the same run every time:
#
#   docs/play.png, docs/bonus.png, docs/result.png                  the default phone at 12, 18, 26.5 s
#   docs/card.png                                                   the card between levels 1 and 2,
#                                                                   in the frame it stands still (found
#                                                                   from a headless run of level 1)
#   docs/devices/DEVICE-play.png                                    play at 12 s on each device profile
#   docs/devices/DEVICE-pause.png                                   the pause menu, opened with Esc at
#                                                                   3 s (a --script: no autoplay)
#
#   scripts/screenshots.sh                          # with build/app/chowline (make build first)
#   CHOWLINE_BIN=path/to/chowline scripts/screenshots.sh
#
# The bonus phase's tap count and the result's number depend on the wall clock (the tap meter reads
# it), so those two figures can differ from one regeneration to the next; everything else is exact.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BIN=${CHOWLINE_BIN:-$ROOT/build/app/chowline}
DOCS=$ROOT/docs
# Large enough for the phone profile at its full 540 x 1170; bigger profiles are shown scaled down.
SCREEN="-screen 0 800x1400x24"
DEVICES=(phone phone-notch phone-small tablet tablet-small)

if [[ ! -x $BIN ]]; then
    echo "screenshots.sh: no executable at $BIN; run 'make build' first or set CHOWLINE_BIN" >&2
    exit 1
fi
if ! command -v xvfb-run >/dev/null; then
    echo "screenshots.sh: xvfb-run is missing (Debian package xvfb)" >&2
    exit 1
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
printf '3.00 key escape   # the pause menu\n' >"$WORK/pause.txt"

# shot OUT AT [options...]: one run of the game that writes OUT at game time AT and ends.
shot() {
    local out=$1 at=$2
    shift 2
    local data
    data=$(mktemp -d "$WORK/data.XXXXXX")
    if ! xvfb-run -a -s "$SCREEN" env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy \
        "$BIN" --seed 3 --step 0.0166667 --fps 1000 --data-dir "$data" \
        --screenshot "$out" --at "$at" "$@" >"$WORK/log" 2>&1 || [[ ! -s $out ]]; then
        echo "screenshots.sh: the run for $out failed:" >&2
        cat "$WORK/log" >&2
        exit 1
    fi
    echo "wrote ${out#"$ROOT"/}"
}

mkdir -p "$DOCS/devices"
shot "$DOCS/play.png" 12 --autoplay
shot "$DOCS/bonus.png" 18 --autoplay
shot "$DOCS/result.png" 26.5 --autoplay
# Level 1 ends (the saved level advances) when the card starts to slide in; it stands still a quarter
# of a second later, for one frame: aim just before that frame.
level1=$("$BIN" --headless --autoplay --seed 3 --step 0.0166667 --levels 1 --data-dir "$(mktemp -d "$WORK/data.XXXXXX")" \
    2>/dev/null | sed -n 's/^level 1: .*, \([0-9.]*\) s$/\1/p')
if [[ -z $level1 ]]; then
    echo "screenshots.sh: the headless run of level 1 printed no level line" >&2
    exit 1
fi
shot "$DOCS/card.png" "$(awk -v s="$level1" 'BEGIN { printf "%.3f", s + 0.225 }')" --autoplay
for device in "${DEVICES[@]}"; do
    shot "$DOCS/devices/$device-play.png" 12 --autoplay --device "$device"
    shot "$DOCS/devices/$device-pause.png" 3.5 --script "$WORK/pause.txt" --device "$device"
done
