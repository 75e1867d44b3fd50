// The executable's command line means what it says: numbers are decimal for every numeric option,
// --frame-times refuses a folder before anything is played, and --levels N ends after N levels
// also where the saved level number can go no higher.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "Child.h"
#include "content/ContentData.h"
#include "engine/core/Prefs.h"
#include "game/world/Game.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;

// The match at position 0 keeps a line only when it begins with "level "; the same words further
// along a line don't count. Order is kept, so the size of the result is the number of level lines
// printed.
std::vector<std::string> LevelLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST(CommandLineTruthTest, EveryNumericOptionTakesDecimalNumbersOnly) {
    TempDir dir;
    // `args` goes after the options shared by all cases, and `says` is a piece of the expected
    // error text, not the whole line. The bad value stands last in `args`, because the trace
    // message in the loop takes it from there.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--levels", "0x10"}, "--levels: \"0x10\" is not a whole number written in decimal digits"},
        {{"--levels", "1e3"}, "--levels: \"1e3\" is not a whole number"},
        {{"--levels", "+5"}, "--levels: \"+5\" is not a whole number"},
        {{"--levels", " 5"}, "--levels: \" 5\" is not a whole number"},
        {{"--frames", "0x10"}, "--frames: \"0x10\" is not a whole number"},
        {{"--frames", "0b101"}, "--frames: \"0b101\" is not a whole number"},
        {{"--fps", "0x3c"}, "--fps: \"0x3c\" is not a whole number"},
        {{"--fps", "2000"}, "--fps: 2000 is not a whole number from 1 to 1000"},
        {{"--balance", "--out", dir.path().string(), "--runs", "0o7"},
         "--runs: \"0o7\" is not a whole number"},
        {{"--step", "0x1p-6"}, "--step: \"0x1p-6\" is not a number written in decimal"},
        {{"--screenshot", "x.png", "--at", "0x10"}, "--at: \"0x10\" is not a number written in decimal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        std::vector<std::string> argv{CHOWLINE_BINARY, "--headless", "--data-dir", dir.path().string()};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto r = testsupport::Run(argv);
        EXPECT_EQ(r.exitCode, 2) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Exactly one newline means the refusal is a single line, with no usage text or log output
        // around it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }

    // Leading zeros are decimal too: 010 frames are ten, not the octal eight; decimal fractions and
    // exponents stay numbers.
    auto ten = testsupport::Run({CHOWLINE_BINARY, "--headless", "--frames", "010", "--step", "1e-2",
                                 "--data-dir", dir.path().string()});
    ASSERT_EQ(ten.exitCode, 0) << ten.err;
    // Both streams are joined so the check holds whichever one carries the summary. An octal
    // reading of 010 would give 8 frames here and fail.
    EXPECT_NE((ten.out + ten.err).find("Played 10 frames"), std::string::npos) << ten.out << ten.err;
}

TEST(CommandLineTruthTest, FrameTimesPointingAtAFolderIsRefusedBeforeThePlay) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "times");
    // The data folder is named but not created, so its absence afterwards shows that the run
    // stopped before setting anything up.
    auto r =
        testsupport::Run({CHOWLINE_BINARY, "--headless", "--autoplay", "--levels", "1", "--data-dir",
                          (dir.path() / "data").string(), "--frame-times", (dir.path() / "times").string()});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(r.err.find("--frame-times: " + (dir.path() / "times").string() + " is a folder"),
              std::string::npos)
        << r.err;
    EXPECT_TRUE(LevelLines(r.out).empty()) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data")) << "nothing was started";
}

TEST(CommandLineTruthTest, LevelsEndsAfterThatManyLevelsWithTheLevelNumberAtItsTop) {
    // The index of the last level, counted from zero: a list of 20 levels gives 19.
    const int last =
        static_cast<int>(chowline::content::ContentData::Load(chowline::content::ContentData::DefaultDir())
                             .levels.size()) -
        1;
    TempDir dir;
    {
        // The inner block ends this object's life before the child starts, so the two never work
        // on prefs.json at the same time.
        engine::Prefs prefs(dir.path() / "prefs.json");
        prefs.SetInt(chowline::Game::CurrentLevelKey, last);
        // With this counter at 2147483647, adding even 1 would overflow an int, so the run can't
        // rely on the level number rising to know that a level has ended.
        prefs.SetInt(chowline::Game::FakeLevelKey, std::numeric_limits<int>::max());
    }
    e2e::ChildOptions o;
    o.argv = {CHOWLINE_BINARY, "--headless", "--autoplay", "--levels",         "2",
              "--seed",        "4",          "--data-dir", dir.path().string()};
    o.killAfter = 60s;  // two levels take well under a second; a run that never stops is killed
    auto r = e2e::RunChild(o);
    // Checked before the exit code, so that a hang is reported as one.
    ASSERT_FALSE(r.killed) << "--levels 2 never ended";
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const auto lines = LevelLines(r.out);
    // The count must be settled first, since the loop below would pass on an empty list.
    ASSERT_EQ(lines.size(), 2u) << r.out;
    // The colon closes the number, so a longer one with the same leading digits would not match.
    // Both lines must show the same top value.
    for (const auto& line : lines) EXPECT_EQ(line.rfind("level 2147483647:", 0), 0u) << line;
}

}  // namespace
