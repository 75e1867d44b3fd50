#pragma once
// The balance report: plays every authored level a number of times with each of two players, the
// built-in one (quick and steady) and a human-like one (HumanHand: late, at finger speed, a little
// off), each run on its own seed in a fresh data folder whose saved level is the one to play, and
// stops after that level. Both players get the same seeds, so they meet the same food. The rows go to a CSV
// file, a short table to the terminal and box plots (drawn by tools/balance_plot.py with matplotlib) to a
// PNG.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "play/HumanHand.h"
#include "play/LevelReport.h"

namespace chowline::tools {

enum class BalancePlayer { BuiltIn, Human };
// "built-in" or "human", as in the CSV and the table.
const char* PlayerName(BalancePlayer player);

struct BalanceRow {
    int level = 0;  // from 1, as in levels.json's order
    BalancePlayer player = BalancePlayer::BuiltIn;
    std::uint64_t seed = 0;
    bool finished = false;        // false: the level was not done within the time limit
    float secondsToTarget = 0.f;  // game seconds from the first frame of play to the target weight
    play::LevelStats stats;
    std::string endless;   // why the level cannot be finished in practice; empty: it can
    float runLimit = 0.f;  // game seconds the run was allowed
};

struct BalanceOptions {
    int runs = 10;                     // per level
    std::uint64_t firstSeed = 1;       // runs use firstSeed, firstSeed + 1, ...
    std::filesystem::path contentDir;  // empty: the default content
    std::string device = "phone";
    float maxSeconds = 900.f;  // game seconds a run may take before it counts as unfinished
    play::HumanLimits human;   // the human-like player's limits
    std::function<void(const BalanceRow&)> onRun;  // after each run (progress)
};

// Plays the runs, level by level and within a level the built-in player's first, each up to `maxSeconds` of
// game time; a practically endless level (content/LevelReach.h) is played to that limit too and its rows say
// why it did not finish. Logs the content's warnings once. Throws content::ContentError for bad content.
std::vector<BalanceRow> RunBalance(const BalanceOptions& options);

// The CSV text: a header line, then one line per row.
std::string BalanceCsv(const std::vector<BalanceRow>& rows);
// Per level and player: runs, finished runs, seconds to the target (median and range), poisoned
// bites (mean and most), missed food, bonus score; then a line for each level with unfinished runs: the run
// limit and, for a practically endless level, why.
std::string BalanceTable(const std::vector<BalanceRow>& rows);

struct PlotOutcome {
    enum Kind { Made, NoMatplotlib, Failed } kind = Failed;
    std::string message;
};

// Runs `python` (no shell) on `script` to draw `png` from `csv`.
PlotOutcome PlotBalance(const std::filesystem::path& csv, const std::filesystem::path& png,
                        const std::filesystem::path& script,
                        const std::filesystem::path& python = "/usr/bin/python3");
// tools/balance_plot.py of the source tree the build was made from.
std::filesystem::path DefaultPlotScript();

}  // namespace chowline::tools
