// The tester and designer tools through the real executable: a script that drives the pause menu
// and the head, recordings that replay to the same lines and saved files, replays refused for other
// content or versions, and the balance report's CSV.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/serial/StringRecord.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ProcessResult;

// Every launch names its data folder; a run that fell back to a temporary one would make it in
// this suite's own folder (removed at exit), never loose in /tmp.
ProcessResult Launch(std::vector<std::string> args) {
    static const TempDir fallback;
    // args is the function's own copy, so a caller's list still starts with its first option after
    // the launch, and labels such as c.args[1] stay right.
    args.insert(args.begin(), CHOWLINE_BINARY);
    return testsupport::Run(args, {"TMPDIR=" + fallback.path().string()});
}

// Binary mode keeps the bytes exactly as given. The stream is a temporary that closes at the end
// of the statement, so the next launch finds the whole file. The folder must exist already, as a
// stream does not create it.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A file that cannot be opened gives an empty string and no failure of its own.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keeps the lines that start with "level ", in the order printed. rfind with position 0 can match
// only at the very start, so the word further along a line does not count.
std::vector<std::string> LevelLines(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("level ", 0) == 0) lines.push_back(line);
    return lines;
}

// The head's x from the run's closing log line.
float HeadX(const ProcessResult& r) {
    std::smatch m;
    static const std::regex re("head at x (-?[0-9.]+)");
    // Takes the first match in the error stream. ASSERT macros cannot be used in a function that
    // returns a value, so a missing line is recorded with ADD_FAILURE and the test goes on with 0.
    if (!std::regex_search(r.err, m, re)) {
        ADD_FAILURE() << "no head position in: " << r.err;
        return 0.f;
    }
    return std::stof(m[1]);
}

// The analytics events without what is fresh in every run (ids and times).
std::vector<nlohmann::json> Events(const fs::path& dir) {
    std::vector<nlohmann::json> events;
    std::istringstream in(Read(dir / "analytics_events.jsonl"));
    for (std::string line; std::getline(in, line);) {
        // The parser throws on an empty line, so such a line is passed over.
        if (line.empty()) continue;
        auto e = nlohmann::json::parse(line);
        e["event_properties"].erase("custom_id");  // the device id
        // Each entry becomes a two-element array of type and properties. The line's other fields
        // are left behind here, which is what lets two runs compare equal.
        events.push_back({e["event_type"], e["event_properties"]});
    }
    return events;
}

nlohmann::json SettingsIn(const fs::path& dir) {
    std::string bytes = Read(dir / "GameSettings");
    // The record layout: a serialisation header (record type 0), one string object (type 6), the end (11).
    EXPECT_GT(bytes.size(), 20u);
    EXPECT_EQ(bytes.front(), '\x00');
    // The header fills bytes 0 to 16, so the type byte of the string object stands at index 17.
    EXPECT_EQ(bytes[17], '\x06');
    EXPECT_EQ(bytes.back(), '\x0b');
    return nlohmann::json::parse(engine::serial::ReadStringRecord(bytes));
}

TEST(ToolsTest, AScriptDrivesThePauseMenuAndPlaysOnAndItsRecordingReplaysTheSame) {
    TempDir dir;
    // Besides driving the game, the script holds a whole-line comment, a comment after an action
    // and an empty line, so the run also fails if the script reader stops accepting one of them.
    Write(dir.path() / "pause.txt",
          "# play starts well before 1 s\n"
          "1.0 tap Pause\n"
          "2.0 tap Music   # music off\n"
          "2.3 tap vibration\n"
          "2.6 tap CONTINUE\n"
          "\n"
          "3.5 down 270 380\n"
          "4.0 move 300 380\n"
          "4.5 up\n");
    // Separate data folders: the replay has to produce its files itself and cannot pick up those
    // of the first run.
    auto played = dir.path() / "played", replayed = dir.path() / "replayed";
    auto run =
        Launch({"--headless", "--script", (dir.path() / "pause.txt").string(), "--frames", "330", "--seed",
                "3", "--data-dir", played.string(), "--record", (dir.path() / "r.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto settings = SettingsIn(played);
    // The whole object is compared: music and vibration were each tapped once and are off, while
    // sound, which no line touches, must still be on.
    EXPECT_EQ(settings, (nlohmann::json{{"_isMusicOn", false}, {"_isSoundOn", true}, {"_isVibrOn", false}}))
        << settings.dump();
    // The drag goes 30 to the right, from 270 to 300, after CONTINUE. A head still near 0 would
    // mean that the game did not resume or that the drag was lost.
    float x = HeadX(run);
    EXPECT_GT(x, 0.1f) << "the drag after the pause did not steer";

    // No script, seed or frame count is given here; the replay has to get them from the recording.
    auto replay = Launch({"--replay", (dir.path() / "r.jsonl").string(), "--data-dir", replayed.string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(Read(replayed / "GameSettings"), Read(played / "GameSettings"));
    // Exact equality of floats is meant: both numbers are read from the same kind of log line, and
    // a replay must end at the same printed position.
    EXPECT_EQ(HeadX(replay), x);
}

TEST(ToolsTest, ScriptedTapsThatMeetNoButtonAreReportedAndStrictMakesThemAnError) {
    TempDir dir;
    auto script = dir.path() / "miss.txt";
    Write(script, "1.0 tap Pause\n1.5 tap 5 5\n2.0 tap Banana\n2.5 tap END LEVEL\n");
    auto run = Launch({"--headless", "--script", script.string(), "--frames", "200", "--seed", "1",
                       "--data-dir", (dir.path() / "a").string()});
    // Without --strict a missed tap is only reported, and the run still ends with 0.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(script.string() + ", line 2: the tap at (5, 5) hit no button"), std::string::npos)
        << run.err;
    // The pattern stops after "(there: ", so the test does not depend on which buttons the message
    // goes on to list.
    EXPECT_NE(run.err.find("line 3: no button \"Banana\" on the screen at 2.00 s (there: "),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("line 1:"), std::string::npos) << "the pause button was hit: " << run.err;
    EXPECT_EQ(run.err.find("line 4:"), std::string::npos)
        << "END LEVEL is the exit button's caption: " << run.err;

    // The same script and seed with a data folder of its own, so nothing saved by the run above
    // can make a difference.
    auto strict = Launch({"--headless", "--strict", "--script", script.string(), "--frames", "200", "--seed",
                          "1", "--data-dir", (dir.path() / "b").string()});
    EXPECT_EQ(strict.exitCode, 2) << strict.err;
    EXPECT_NE(strict.err.find("chowline: --script: " + script.string() +
                              ", line 2: the tap at (5, 5) hit no button (--strict)"),
              std::string::npos)
        << strict.err;
    EXPECT_EQ(strict.err.find("Banana"), std::string::npos) << "the run goes on after the first miss";
}

TEST(ToolsTest, DraggingRightMovesTheHeadRightUpToTheEdge) {
    TempDir dir;
    // toX is where the drag that starts at 270 ends; min and max are the inclusive bounds for the
    // head's final x. Where both are the same, as for 539 and 0, the head must stop exactly at the
    // edge, 1 or -1.
    struct Case {
        int toX;
        float min, max;
    } cases[] = {{300, 0.1f, 0.5f}, {539, 1.f, 1.f}, {0, -1.f, -1.f}};
    for (const auto& c : cases) {
        auto script = dir.path() / "drag.txt";
        // The drag goes by way of the midpoint, in whole numbers: 285 on the way to 300, 404 on
        // the way to 539 and 135 on the way to 0.
        Write(script, "1.0 down 270 380\n1.2 move " + std::to_string((270 + c.toX) / 2) + " 380\n1.4 move " +
                          std::to_string(c.toX) + " 380\n2.0 up\n");
        // The script file is overwritten for each case, but the data folder is a new one, so that
        // every case starts without saved progress.
        auto data = dir.path() / ("data-" + std::to_string(c.toX));
        auto r = Launch({"--headless", "--script", script.string(), "--frames", "150", "--seed", "1",
                         "--data-dir", data.string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        float x = HeadX(r);
        EXPECT_GE(x, c.min) << "drag to " << c.toX;
        EXPECT_LE(x, c.max) << "drag to " << c.toX;
    }
}

TEST(ToolsTest, ARecordedAutoplayRunReplaysToTheSameLinesSavedFilesAndEvents) {
    TempDir dir;
    auto played = dir.path() / "played", replayed = dir.path() / "replayed";
    // The folder is made by hand because the files below must be in it before the first launch.
    fs::create_directories(played);
    // Saved progress and settings from earlier launches: the recording keeps them for the replay.
    Write(played / "prefs.json", R"({"CurrentLevel": 2, "session_count": 4})");
    // WriteStringRecord makes the record that SettingsIn takes apart. Music is off here, so a
    // replay that began with other settings could show up in the saved file.
    Write(played / "GameSettings", engine::serial::WriteStringRecord(
                                       R"({"_isMusicOn": false, "_isSoundOn": true, "_isVibrOn": true})"));
    auto record = dir.path() / "r.jsonl";
    auto run = Launch({"--headless", "--autoplay", "--levels", "3", "--seed", "9", "--data-dir",
                       played.string(), "--record", record.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto lines = LevelLines(run.out);
    ASSERT_EQ(lines.size(), 3u);
    // The saved CurrentLevel of 2 makes level 3 the first one played. Three levels on, the saved
    // number must be 2 + 3 = 5, which is checked below.
    EXPECT_EQ(lines[0].rfind("level 3:", 0), 0u) << lines[0];

    // The replay's data folder holds no progress, so starting at level 3 again shows that the
    // saved state came from the recording.
    auto replay = Launch({"--replay", record.string(), "--data-dir", replayed.string()});
    ASSERT_EQ(replay.exitCode, 0) << replay.err;
    EXPECT_EQ(LevelLines(replay.out), lines);
    EXPECT_EQ(Read(replayed / "prefs.json"), Read(played / "prefs.json"));
    EXPECT_NE(Read(played / "prefs.json").find("\"CurrentLevel\": 5"), std::string::npos);
    EXPECT_EQ(Read(replayed / "GameSettings"), Read(played / "GameSettings"));
    auto events = Events(played);
    // A lower bound first, so that the comparison below cannot succeed on two empty lists.
    EXPECT_GE(events.size(), 8u);
    EXPECT_EQ(Events(replayed), events);
}

TEST(ToolsTest, TheHumanLikePlayerPlaysTheSameRunForTheSameSeedAndTapsAtItsOwnPace) {
    auto play = [](std::vector<std::string> extra) {
        // A new folder for each call, removed on return: progress saved by one run would otherwise
        // move the next one to another level.
        TempDir data;
        std::vector<std::string> args{"--headless", "--autoplay", "--levels",   "1",
                                      "--seed",     "6",          "--data-dir", data.path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto r = Launch(args);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto lines = LevelLines(r.out);
        EXPECT_EQ(lines.size(), 1u) << r.out;
        // The checks above do not stop the lambda, and front() on an empty vector is undefined, so
        // a run without a level line gives an empty string.
        return lines.empty() ? std::string() : lines.front();
    };
    // Returns -1 for a line without a score, which is below any number the pattern can match.
    auto score = [](const std::string& line) {
        std::smatch m;
        return std::regex_search(line, m, std::regex("score (\\d+)")) ? std::stoi(m[1]) : -1;
    };
    const std::string human = play({"--human"});
    // The whole line must be the same, not just the score: the human-like player's variation has
    // to come from the seed.
    EXPECT_EQ(play({"--human"}), human);
    const std::string builtIn = play({});
    EXPECT_GT(score(builtIn), score(human)) << builtIn << "\n" << human;
    // More taps a second must pay off in a higher score, which shows that the option reaches the
    // player.
    EXPECT_GT(score(play({"--human", "--human-taps", "12"})), score(human));
}

TEST(ToolsTest, ReplaysOfOtherContentOrVersionsOrDamagedFilesAreRefused) {
    TempDir dir;
    auto record = dir.path() / "r.jsonl";
    auto run = Launch({"--headless", "--autoplay", "--frames", "30", "--seed", "1", "--data-dir",
                       (dir.path() / "played").string(), "--record", record.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Kept in memory as the source of the damaged copies below, each of which differs from it in
    // one place.
    const std::string recording = Read(record);

    auto tampered = dir.path() / "content";
    fs::create_directories(tampered);
    for (const auto& f : fs::directory_iterator(fs::path(CHOWLINE_SOURCE_DIR) / "content" / "data"))
        fs::copy_file(f.path(), tampered / f.path().filename());
    std::string levels = Read(tampered / "levels.json");
    auto at = levels.find("\"_targetWeight\": 40");
    // Stops here if the authored content no longer has this weight; replace would throw on a
    // position that was not found.
    ASSERT_NE(at, std::string::npos);
    // 19 is the length of the text searched for, quotes and space included, so just the number
    // changes, from 40 to 45.
    levels.replace(at, 19, "\"_targetWeight\": 45");
    Write(tampered / "levels.json", levels);

    std::string older = recording;
    // The key with its quotes, the colon and the opening quote make 11 characters. sizeof counts
    // the version's terminating zero as well, and that one extra covers the closing quote, so the
    // whole field is replaced.
    older.replace(older.find("\"version\":\"" CHOWLINE_VERSION "\""), 11 + sizeof(CHOWLINE_VERSION),
                  "\"version\":\"0.0.1\"");
    Write(dir.path() / "older.jsonl", older);
    Write(dir.path() / "cut.jsonl", recording + "{\"dt\":0.01");
    // The header with one field changed.
    auto withHeader = [&](const char* name, auto change) {
        const auto eol = recording.find('\n');
        auto header = nlohmann::json::parse(recording.substr(0, eol));
        change(header);
        // substr(eol) still begins with the line break, so the header stays on a line of its own
        // and the frames after it are unchanged.
        Write(dir.path() / name, header.dump() + recording.substr(eol));
    };
    withHeader("dpi0.jsonl", [](nlohmann::json& h) { h["screen"]["dpi"] = 0; });
    withHeader("toaster.jsonl", [](nlohmann::json& h) { h["device"] = "toaster\x1b[2J"; });
    // A data folder already in use: the replay must refuse it rather than mix its files with those
    // that are there.
    fs::create_directories(dir.path() / "used");
    Write(dir.path() / "used" / "prefs.json", "{}");

    // One refused launch: its arguments, and a part of the message it must print.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--replay", record.string(), "--content", tampered.string()}, "was recorded with other content"},
        {{"--replay", (dir.path() / "older.jsonl").string()}, "was recorded by chowline 0.0.1"},
        {{"--replay", (dir.path() / "cut.jsonl").string()}, "cut.jsonl, line 33: not a JSON line"},
        {{"--replay", record.string(), "--data-dir", (dir.path() / "used").string()}, "is not empty"},
        {{"--replay", (dir.path() / "missing.jsonl").string()},
         "missing.jsonl cannot be opened (No such file or directory)"},
        {{"--replay", (dir.path() / "dpi0.jsonl").string()},
         "line 1: \"screen.dpi\" is not a positive density"},
        // A name from the file is shown with its control bytes escaped.
        {{"--replay", (dir.path() / "toaster.jsonl").string()},
         "\"device\" names \"toaster\\x1b[2J\", which is not a device this build knows"},
    };
    for (const auto& c : cases) {
        auto r = Launch(c.args);
        // args[1] is the path of the recording in each case, which tells the cases apart when one
        // fails.
        EXPECT_EQ(r.exitCode, 2) << c.args[1] << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // Exactly one line break means one line of error, with no log lines or second message
        // around it.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(Read(dir.path() / "used" / "prefs.json"), "{}");  // nothing overwritten
}

TEST(ToolsTest, BadScriptsAndClashingToolOptionsGetOneLineAndExitCodeTwo) {
    TempDir dir;
    auto script = dir.path() / "s.txt";
    // The second line goes back from 1 s to 0.5 s, and times in a script may not decrease.
    Write(script, "1 down 10 10\n0.5 up\n");
    Write(dir.path() / "off.txt", "1 tap 600 10\n");
    // The length is given because the text holds a zero byte: without it the string would end
    // there, after 10 of its 18 bytes.
    Write(dir.path() / "bytes.txt", std::string("1 t\x1b]0;x\x07p\0 10 10\n", 18));
    // For clashing options `says` may be just the name of the option that the message has to
    // mention.
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--headless", "--script", script.string()},
         "s.txt, line 2: the time 0.5 is earlier than the line before"},
        {{"--headless", "--script", (dir.path() / "off.txt").string()},
         "line 1: the position 600 10 is off the"},
        {{"--headless", "--script", (dir.path() / "none.txt").string()},
         "none.txt cannot be opened (No such file or directory)"},
        {{"--headless", "--script", dir.path().string()}, " is a folder, not a regular file"},
        // Control and NUL bytes of the file are shown escaped, never sent to the terminal.
        {{"--headless", "--script", (dir.path() / "bytes.txt").string()},
         "line 1: unknown action \"t\\x1b]0;x\\x07p\\0\""},
        {{"--headless", "--script", script.string(), "--autoplay"}, "--autoplay"},
        {{"--replay", "r.jsonl", "--seed", "3"}, "--seed"},
        {{"--headless", "--runs", "3"}, "--balance"},
        {{"--balance"}, "--balance needs --out"},
        {{"--balance", "--out", dir.path().string(), "--data-dir", dir.path().string()}, "--data-dir"},
        {{"--headless", "--human"}, "--autoplay"},
        {{"--headless", "--autoplay", "--human-speed", "5"},
         "--human-speed needs --autoplay --human or --balance"},
        {{"--headless", "--autoplay", "--human", "--human-reaction", "-1"}, "-1 is not a number from 0 to 5"},
        {{"--balance", "--out", dir.path().string(), "--human-taps", "nan"},
         "nan is not a number from 0.1 to 60"},
    };
    for (const auto& c : cases) {
        auto r = Launch(c.args);
        // Labelled with the last argument, since the case with --balance alone has no second one.
        EXPECT_EQ(r.exitCode, 2) << c.args.back() << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

TEST(ToolsTest, TheBalanceReportWritesOneRowPerRunOfEveryLevelForEachPlayer) {
    TempDir dir;
    // The authored content cut to its first two levels keeps the test quick.
    auto content = dir.path() / "content";
    fs::create_directories(content);
    for (const auto& f : fs::directory_iterator(fs::path(CHOWLINE_SOURCE_DIR) / "content" / "data"))
        fs::copy_file(f.path(), content / f.path().filename());
    auto levels = nlohmann::json::parse(Read(content / "levels.json"));
    // Erasing from the third entry on needs at least two levels in the authored file.
    levels.erase(levels.begin() + 2, levels.end());
    Write(content / "levels.json", levels.dump());

    // The test does not create this folder; the program has to.
    auto out = dir.path() / "report";
    // With two runs from seed 4, each level is played with seeds 4 and 5.
    auto r = Launch(
        {"--balance", "--runs", "2", "--seed", "4", "--out", out.string(), "--content", content.string()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::istringstream csv(Read(out / "balance.csv"));
    std::string line;
    // The header line is taken off first, so the loop below sees only rows of numbers.
    std::getline(csv, line);
    EXPECT_EQ(line,
              "level,player,seed,seconds_to_target,good_bites,poisoned_bites,missed,bonus_score,finished");
    std::vector<std::tuple<int, std::string, int>> runs;
    std::map<std::string, int> score;
    while (std::getline(csv, line)) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        // Empty cells between commas are kept, but getline yields nothing after a trailing comma;
        // the count of nine therefore also needs the last column to be filled.
        for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
        // Must come before the cells are used by index, and an ASSERT is what ends the test on a
        // short row.
        ASSERT_EQ(cells.size(), 9u) << line;
        runs.emplace_back(std::stoi(cells[0]), cells[1], std::stoi(cells[2]));
        EXPECT_EQ(cells[8], "1") << line;
        EXPECT_GT(std::stof(cells[3]), 1.f) << line;
        EXPECT_GT(std::stoi(cells[4]), 0) << line;  // good bites
        EXPECT_GT(std::stoi(cells[7]), 0) << line;  // bonus score
        // Adds up four rows for each player: two levels with two seeds each.
        score[cells[1]] += std::stoi(cells[7]);
    }
    // Comparing whole vectors also fixes the order of the rows: by level, then player, then seed,
    // 2 x 2 x 2 = 8 in all.
    EXPECT_EQ(runs, (std::vector<std::tuple<int, std::string, int>>{{1, "built-in", 4},
                                                                    {1, "built-in", 5},
                                                                    {1, "human", 4},
                                                                    {1, "human", 5},
                                                                    {2, "built-in", 4},
                                                                    {2, "built-in", 5},
                                                                    {2, "human", 4},
                                                                    {2, "human", 5}}));
    // Six taps a second against ten: the human-like player's bonus is the smaller one.
    EXPECT_LT(score["human"], score["built-in"]);
    EXPECT_NE(r.out.find("level player   runs done"), std::string::npos) << r.out;
    // The chart is checked only where the program did not report matplotlib as missing. The eight
    // bytes are the signature that every PNG file starts with.
    if (r.err.find("matplotlib is missing") == std::string::npos) {
        EXPECT_EQ(Read(out / "balance.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    }
}

TEST(ToolsTest, APracticallyEndlessLevelPlaysWithOneWarningAndTheBalanceReportSaysWhyItDidNotFinish) {
    TempDir dir;
    auto content = dir.path() / "content";
    fs::create_directories(content);
    for (const auto& f : fs::directory_iterator(fs::path(CHOWLINE_SOURCE_DIR) / "content" / "data"))
        fs::copy_file(f.path(), content / f.path().filename());
    Write(content / "levels.json",
          R"([{"_targetWeight": 40, "_progressStages": 4}, {"_movementSpeed": 1e30}])");

    // Not finite: refused, naming the file, the level and the field.
    {
        TempDir bad;
        for (const auto& f : fs::directory_iterator(content))
            fs::copy_file(f.path(), bad.path() / f.path().filename());
        // 1e39 is beyond the largest float, about 3.4e38, while the 1e30 used in the rest of the
        // test still fits.
        Write(bad.path() / "levels.json", R"([{}, {"_movementSpeed": 1e39}])");
        auto r = Launch({"--headless", "--frames", "1", "--content", bad.path().string(), "--data-dir",
                         (dir.path() / "refused").string()});
        EXPECT_NE(r.exitCode, 0);
        // Content messages count levels from 0, so the second entry is level 1 here; the balance
        // report further down calls the same entry level 2.
        EXPECT_NE(
            r.err.find("levels.json: level 1: field \"_movementSpeed\" = 1e+39: must be a finite number"),
            std::string::npos)
            << r.err;
    }

    // Five frames are enough, as the warning belongs to loading the content and not to playing the
    // level.
    auto play = Launch({"--headless", "--frames", "5", "--content", content.string(), "--data-dir",
                        (dir.path() / "d").string()});
    ASSERT_EQ(play.exitCode, 0) << play.err;
    std::istringstream err(play.err);
    // Counted over the whole run, so a warning repeated on later frames would fail the test as
    // well.
    int warnings = 0;
    for (std::string line; std::getline(err, line);)
        if (line.find("[warning]") != std::string::npos) {
            ++warnings;
            EXPECT_NE(
                line.find("levels.json: level 1: field \"_movementSpeed\" = 1e+30: at this speed every item "
                          "flies over the head's mouth; the level loads, but it is practically endless"),
                std::string::npos)
                << line;
        }
    EXPECT_EQ(warnings, 1) << play.err;

    auto report = Launch({"--balance", "--runs", "1", "--out", (dir.path() / "report").string(), "--content",
                          content.string()});
    // A level that cannot be finished is a result to report, not an error, so the exit code stays
    // 0.
    ASSERT_EQ(report.exitCode, 0) << report.err;
    EXPECT_NE(
        report.out.find(
            "level 2, human player: 1 of 1 runs not finished within the run limit of 900 s (practically "
            "endless: _movementSpeed = 1e+30: at this speed every item flies over the head's "
            "mouth)"),
        std::string::npos)
        << report.out;
    // The line breaks on both sides make this a whole row: level 2, seed 1 although none was
    // given, five empty cells from seconds_to_target to bonus_score, and 0 for finished.
    EXPECT_NE(Read(dir.path() / "report" / "balance.csv").find("\n2,human,1,,,,,,0\n"), std::string::npos);
}

}  // namespace
