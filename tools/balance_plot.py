#!/usr/bin/python3
"""Draws the balance report's box plots from balance.csv.

Usage: balance_plot.py balance.csv balance.png

Per level and player (the built-in one and the human-like one, side by side): the spread of game
seconds from the start of play to the target weight, and of poisoned bites, over the runs that
finished the level. Exits 3 when matplotlib is missing (the caller says so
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


PLAYERS = [("built-in", "the built-in player", "#f59a3c"), ("human", "the human-like player", "#4c9be8")]


def read_rows(path):
    """Per player and level: seconds to the target and poisoned bites of the finished runs, and the
    count of unfinished runs. A CSV without a player column is all the built-in player's."""
    seconds, poisoned, unfinished = {}, {}, {}
    with open(path, newline="") as f:
        for n, row in enumerate(csv.DictReader(f), start=2):
            try:
                player = row.get("player") or "built-in"
                if player not in dict((p[0], p) for p in PLAYERS):
                    raise ValueError(f"unknown player {player!r}")
                key = (player, int(row["level"]))
                seconds.setdefault(key, [])
                poisoned.setdefault(key, [])
                if row["finished"] != "1":
                    unfinished[key] = unfinished.get(key, 0) + 1
                    continue
                seconds[key].append(float(row["seconds_to_target"]))
                poisoned[key].append(int(row["poisoned_bites"]))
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
    levels = sorted({level for _, level in seconds})
    players = [p for p in PLAYERS if any(key[0] == p[0] for key in seconds)]
    runs = max(len(v) + unfinished.get(k, 0) for k, v in seconds.items())

    def label(level):
        notes = [f"{unfinished[(p, level)]} {p} unfinished" for p, _, _ in players if (p, level) in unfinished]
        return "\n".join([str(level)] + notes)

    fig, (top, bottom) = plt.subplots(2, 1, figsize=(11, 8.5), sharex=True)
    names = " and ".join(p[1] for p in players)
    fig.suptitle(f"Chowline balance: {names}, {runs} runs per level each")
    width = 0.8 / len(players)
    box = dict(patch_artist=True, medianprops=dict(color="black"), showmeans=True, widths=width * 0.9,
               meanprops=dict(marker="D", markerfacecolor="white", markeredgecolor="black", markersize=4))
    for i, (player, name, colour) in enumerate(players):
        offset = (i - (len(players) - 1) / 2) * width
        positions = [n + 1 + offset for n in range(len(levels))]
        for axis, values in ((top, seconds), (bottom, poisoned)):
            parts = axis.boxplot([values.get((player, l)) or [float("nan")] for l in levels],
                                 positions=positions, manage_ticks=False, **box)
            for patch in parts["boxes"]:
                patch.set_facecolor(colour)
        top.plot([], [], "s", color=colour, markersize=10, label=name)
    top.legend(loc="upper left")
    top.set_ylabel("game seconds to the target")
    top.grid(axis="y", alpha=0.3)
    bottom.set_ylabel("poisoned bites")
    bottom.set_xlabel("level (levels.json order)")
    bottom.grid(axis="y", alpha=0.3)
    bottom.set_xticks(range(1, len(levels) + 1), [label(l) for l in levels], fontsize=8)
    fig.text(0.01, 0.005, "box: the middle half of the finished runs, line: median, diamond: mean, "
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
