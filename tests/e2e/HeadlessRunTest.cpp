// Runs the real executable headless, as a player's device would: levels with the built-in player,
// a second launch continuing at the saved level, the analytics events written, and bad command
// lines refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

using testsupport::ProcessResult;
ProcessResult Launch(const std::vector<std::string>& argv) {
    return testsupport::Run(argv);
}

// Searching backwards from position 0 can only match at the start of the line, so this is a prefix
// test and other output that mentions a level is left out.
std::vector<std::string> LevelLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
    return lines;
}

// One JSON object per line, in the order written. A malformed line throws and fails the calling
// test; a missing file gives an empty list.
std::vector<nlohmann::json> Events(const std::filesystem::path& dir) {
    std::vector<nlohmann::json> events;
    std::ifstream in(dir / "analytics_events.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

// Both launches share one data folder, and that is what carries the level and the session count
// from the first to the second.
TEST(HeadlessRunTest, LevelsContinueAcrossLaunchesAndAnalyticsCountsWhatThePlayerSaw) {
    TempDir dir;
    auto first = Launch({CHOWLINE_BINARY, "--headless", "--autoplay", "--levels", "3", "--seed", "5",
                         "--data-dir", dir.path().string()});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    auto lines = LevelLines(first.out);
    ASSERT_EQ(lines.size(), 3u) << first.out;
    // The checks compare prefixes, so the rest of the line may change. The colon after the number
    // below keeps level 3 from matching level 30.
    EXPECT_EQ(lines[0].rfind("level 1: weight 40 kg", 0), 0u) << lines[0];
    EXPECT_EQ(lines[2].rfind("level 3:", 0), 0u) << lines[2];

    auto second = Launch({CHOWLINE_BINARY, "--headless", "--autoplay", "--levels", "1", "--seed", "5",
                          "--data-dir", dir.path().string()});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    auto more = LevelLines(second.out);
    ASSERT_EQ(more.size(), 1u);
    // The first launch finished levels 1 to 3, so a run of a single level has to begin at 4.
    EXPECT_EQ(more[0].rfind("level 4:", 0), 0u) << more[0];

    std::vector<std::string> sessions;
    std::vector<int> started, completed;
    std::vector<int> counts;
    // The events of both launches are read from one file, which shows that the second launch adds
    // to it and does not replace it.
    for (const auto& e : Events(dir.path())) {
        std::string type = e.at("event_type");
        const auto& props = e.at("event_properties");
        if (type == "session_first" || type == "session_start") sessions.push_back(type);
        if (type == "session_start") counts.push_back(props.at("session_count").get<int>());
        if (type == "level_started") started.push_back(props.at("level_id").get<int>());
        if (type == "level_completed") completed.push_back(props.at("level_id").get<int>());
    }
    // The first launch writes session_first and then session_start with count 0; the second writes
    // only session_start, with count 1.
    EXPECT_EQ(sessions, (std::vector<std::string>{"session_first", "session_start", "session_start"}));
    EXPECT_EQ(counts, (std::vector<int>{0, 1}));
    // A run stops as its last level ends, before the next one starts.
    EXPECT_EQ(started, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(completed, (std::vector<int>{1, 2, 3, 4}));
}

TEST(HeadlessRunTest, ASeedReproducesTheRun) {
    // Two folders are needed: in a shared one the second run would continue at level 5 and could
    // not match the first.
    TempDir a, b;
    auto run = [](const TempDir& d) {
        return Launch({CHOWLINE_BINARY, "--headless", "--autoplay", "--levels", "4", "--seed", "11",
                       "--data-dir", d.path().string()});
    };
    auto ra = run(a), rb = run(b);
    ASSERT_EQ(ra.exitCode, 0) << ra.err;
    EXPECT_EQ(LevelLines(ra.out), LevelLines(rb.out));
    // Without this check, two runs that printed no level lines would compare equal and pass.
    EXPECT_EQ(LevelLines(ra.out).size(), 4u);
}

TEST(HeadlessRunTest, BadCommandLinesGetOneClearLineAndExitCodeTwo) {
    TempDir dir;
    // The temporary stream closes at the end of the statement, so the file exists before the case
    // that passes it as a data folder.
    std::ofstream(dir.path() / "plain-file") << "x";
    // The text is a fragment of the error output. The seed cases sit on both sides of the unsigned
    // 64-bit range: -1 would wrap to 18446744073709551615, a valid seed, and 18446744073709551616
    // is one past the largest.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--levels", "-1"}, "--levels: must be at least 1"},
        {{"--levels", "0"}, "--levels: must be at least 1"},
        {{"--frames", "-5"}, "--frames: must be at least 0"},
        {{"--seed", "x"}, "--seed"},
        // Never wrapped or clamped into another run's seed.
        {{"--seed", "-1"}, "--seed: \"-1\" is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "18446744073709551616"}, "is not a whole number from 0 to 18446744073709551615"},
        {{"--seed", "+7"}, "--seed: \"+7\" is not a whole number"},
        {{"--step", "nan"}, "--step: nan is not a number from 0 to 0.1"},
        {{"--step", "inf"}, "--step: inf is not a number from 0 to 0.1"},
        {{"--screenshot", "x.png", "--at", "nan"}, "--at: nan is not a number from 0 to"},
        {{"--screenshot", "x.png", "--at", "-1"}, "--at: -1 is not a number from 0 to"},
        {{"--device", "toaster"}, "unknown device \"toaster\""},
        {{"--data-dir", (dir.path() / "plain-file").string()}, "is not a folder"},
        {{"--no-such-option"}, "no-such-option"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> argv{CHOWLINE_BINARY, "--headless"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        auto r = Launch(argv);
        EXPECT_EQ(r.exitCode, 2) << c.args[0] << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Exactly one newline means the error is a single finished line, with no usage text or
        // second message after it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_LT(r.err.size(), 200u) << r.err;  // a short line, not a dump of the number range
    }
    // The largest seed is a seed.
    TempDir data;
    // Pairs with the refused seed one higher, so that the limit is known to be inclusive. Five
    // frames are enough, since only the exit code is checked.
    auto largest = Launch({CHOWLINE_BINARY, "--headless", "--seed", "18446744073709551615", "--frames", "5",
                           "--data-dir", data.path().string()});
    EXPECT_EQ(largest.exitCode, 0) << largest.err;
    // Asking for help is not an error: it exits with 0 and prints to standard output, whereas the
    // refusals above are looked for in standard error.
    auto help = Launch({CHOWLINE_BINARY, "--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--autoplay"), std::string::npos);
}

}  // namespace
