/*
 * Checks the two text forms of the balance rows and how a plotter's result is classed. The first
 * test feeds a few hand-made rows to BalanceCsv, which keeps their order, and to BalanceTable,
 * which groups them by level and player. The second runs PlotBalance with small shell scripts in
 * the interpreter's place, so exit codes and missing files decide the outcome and no plot is
 * drawn.
 */
#include "play/tools/Balance.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

using namespace chowline::tools;

namespace {

TEST(BalanceTest, UnfinishedRunsKeepTheirRowButNoFiguresAndEachPlayerHasItsOwnRows) {
    BalanceRow done{1, BalancePlayer::BuiltIn, 7, true, 12.345f, {}, {}, 900.f};
    done.stats.goodBites = 5;
    done.stats.poisonedBites = 2;
    done.stats.missed = 1;
    done.stats.score = 171;
    BalanceRow human = done;
    human.player = BalancePlayer::Human;
    human.secondsToTarget = 20.f;
    human.stats.poisonedBites = 4;
    human.stats.score = 90;
    // Two finished human runs give the table real averages: times 20 and 30 make 25.0, scores 90
    // and 100 make 95, and poisoned bites 4 and 0 make 2.0 with the larger, 4, in brackets.
    BalanceRow humanToo = human;
    humanToo.seed = 8;
    humanToo.secondsToTarget = 30.f;
    humanToo.stats.poisonedBites = 0;
    humanToo.stats.score = 100;
    BalanceRow timedOut{2, BalancePlayer::Human, 7, false, 0.f, {}, {}, 900.f};
    // 12.345 gets two decimals here and one in the table. The unfinished row leaves its five
    // figures empty, so its zeros cannot be taken for results.
    EXPECT_EQ(BalanceCsv({done, human, timedOut}),
              "level,player,seed,seconds_to_target,good_bites,poisoned_bites,missed,bonus_score,finished\n"
              "1,built-in,7,12.35,5,2,1,171,1\n"
              "1,human,7,20.00,5,4,1,90,1\n"
              "2,human,7,,,,,,0\n");
    // The table's rows, word by word: per level, the built-in player first, whatever the order of
    // the rows.
    std::istringstream table(BalanceTable({human, timedOut, humanToo, done}));
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(table, line);) {
        std::istringstream words(line);
        rows.emplace_back(std::istream_iterator<std::string>(words), std::istream_iterator<std::string>());
    }
    ASSERT_GE(rows.size(), 6u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"1", "built-in", "1", "1", "12.3", "(12.3-12.3)", "2.0",
                                                 "(2)", "1.0", "171"}));
    EXPECT_EQ(rows[2], (std::vector<std::string>{"1", "human", "2", "2", "25.0", "(20.0-30.0)", "2.0", "(4)",
                                                 "1.0", "95"}));
    EXPECT_EQ(rows[3], (std::vector<std::string>{"2", "human", "1", "0", "-", "-", "-", "-"}));
    EXPECT_NE(table.str().find("level 2, human player: 1 of 1 runs not finished"), std::string::npos)
        << table.str();
}

TEST(BalanceTest, AMissingPlotterIsToldApartFromAFailingOne) {
    TempDir dir;
    auto script = dir.path() / "plot.py";
    std::ofstream(script) << "unused\n";
    auto fake = [&](const char* name, int code) {
        auto path = dir.path() / name;
        // The stream is a temporary, closed at the end of this statement, so the script is fully
        // written before it is run.
        std::ofstream(path) << "#!/bin/sh\nexit " << code << "\n";
        ::chmod(path.c_str(), 0700);
        return path;
    };
    auto csv = dir.path() / "b.csv", png = dir.path() / "b.png";
    auto none = PlotBalance(csv, png, script, dir.path() / "no-python");
    EXPECT_EQ(none.kind, PlotOutcome::NoMatplotlib);
    EXPECT_NE(none.message.find("python3-matplotlib"), std::string::npos) << none.message;
    // Exit code 3 means the library is missing, while 1 is an ordinary failure.
    auto noLibrary = PlotBalance(csv, png, script, fake("py-without", 3));
    EXPECT_EQ(noLibrary.kind, PlotOutcome::NoMatplotlib);
    EXPECT_NE(noLibrary.message.find("matplotlib is missing"), std::string::npos);
    EXPECT_EQ(PlotBalance(csv, png, script, fake("py-broken", 1)).kind, PlotOutcome::Failed);
    EXPECT_EQ(PlotBalance(csv, png, script, fake("py-fine", 0)).kind, PlotOutcome::Made);
    // Exit code 0 is not enough when the plot script itself does not exist.
    EXPECT_EQ(PlotBalance(csv, png, dir.path() / "gone.py", fake("py-other", 0)).kind, PlotOutcome::Failed);
}

}  // namespace
