#!/usr/bin/python3
"""Draws the balance report's box plots from balance.csv.

Usage: balance_plot.py balance.csv balance.png

Per level: the spread of game seconds from the start of play to the target weight, and of poisoned
bites, over the runs that finished the level. Exits 3 when matplotlib is missing (the caller says so
and keeps the CSV), 2 for a bad CSV.
"""
import csv
import os
import sys

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("balance_plot.py: matplotlib is missing (Debian: python3-matplotlib)", file=sys.stderr)
    sys.exit(3)


def read_rows(path):
    seconds, poisoned, unfinished = {}, {}, {}
    with open(path, newline="") as f:
        for n, row in enumerate(csv.DictReader(f), start=2):
            try:
                level = int(row["level"])
                seconds.setdefault(level, [])
                poisoned.setdefault(level, [])
                if row["finished"] != "1":
                    unfinished[level] = unfinished.get(level, 0) + 1
                    continue
                seconds[level].append(float(row["seconds_to_target"]))
                poisoned[level].append(int(row["poisoned_bites"]))
            except (KeyError, ValueError) as e:
                print(f"balance_plot.py: {path}, line {n}: {e}", file=sys.stderr)
                sys.exit(2)
    return seconds, poisoned, unfinished


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    src, out = sys.argv[1], sys.argv[2]
    seconds, poisoned, unfinished = read_rows(src)
    if not seconds:
        print(f"balance_plot.py: {src} holds no runs", file=sys.stderr)
        return 2
    levels = sorted(seconds)
    runs = max(len(seconds[l]) + unfinished.get(l, 0) for l in levels)
    labels = [f"{l}" + (f"\n({unfinished[l]} unfinished)" if l in unfinished else "") for l in levels]

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(10, 8), sharex=True)
    fig.suptitle(f"Chowline balance: the built-in player, {runs} runs per level")
    box = dict(patch_artist=True, medianprops=dict(color="black"), showmeans=True,
               meanprops=dict(marker="D", markerfacecolor="white", markeredgecolor="black", markersize=5))
    parts = top.boxplot([seconds[l] or [float("nan")] for l in levels], **box)
    for patch in parts["boxes"]:
        patch.set_facecolor("#f59a3c")
    top.set_ylabel("game seconds to the target")
    top.grid(axis="y", alpha=0.3)
    parts = bottom.boxplot([poisoned[l] or [float("nan")] for l in levels], **box)
    for patch in parts["boxes"]:
        patch.set_facecolor("#a25fd6")
    bottom.set_ylabel("poisoned bites")
    bottom.set_xlabel("level (levels.json order)")
    bottom.grid(axis="y", alpha=0.3)
    bottom.set_xticks(range(1, len(levels) + 1), labels)
    fig.text(0.01, 0.005, "box: the middle half of the runs, line: median, diamond: mean, "
             "whiskers: 1.5 box heights, circles: runs beyond them", fontsize=8, color="#555555")
    fig.tight_layout(rect=(0, 0.02, 1, 1))
    # Owner-only, like every file the game's tools write (also when an older picture is there).
    fd = os.open(out, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    os.fchmod(fd, 0o600)
    with os.fdopen(fd, "wb") as f:
        fig.savefig(f, format="png", dpi=100)
    return 0


if __name__ == "__main__":
    sys.exit(main())
