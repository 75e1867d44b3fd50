// Faults a player's device produces, tried on the real executable: a data folder it may not write,
// a full disk, kills at random moments (also while analytics uploads), and the security pass: no
// shell, private files, no key in any output, only web and mail links.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/Child.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/analytics/AnalyticsSettings.h"
#include "engine/analytics/EventRecord.h"
#include "engine/analytics/TestServer.h"
#include "engine/core/FileIO.h"
#include "engine/core/Prefs.h"
#include "engine/platform/Platform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/settings/GameSettings.h"
#include "support/ClosedPort.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr const char* Key = "0123456789abcdef0123456789abcdef";

std::vector<std::string> Game(const fs::path& dataDir, int levels, std::vector<std::string> more = {}) {
    std::vector<std::string> argv{CHOWLINE_BINARY,        "--headless", "--autoplay", "--levels",
                                  std::to_string(levels), "--seed",     "3",          "--data-dir",
                                  dataDir.string()};
    argv.insert(argv.end(), more.begin(), more.end());
    return argv;
}

e2e::ChildOptions Launch(std::vector<std::string> argv, std::vector<std::string> env = {}) {
    e2e::ChildOptions o;
    o.argv = std::move(argv);
    o.env = std::move(env);
    return o;
}

std::vector<std::string> Lines(const std::string& text, const std::string& containing) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(containing) != std::string::npos) lines.push_back(line);
    return lines;
}
std::vector<std::string> ErrorLines(const std::string& err) {
    return Lines(err, "] [error] ");
}
std::vector<std::string> LevelLines(const std::string& out) {
    std::vector<std::string> lines;
    for (auto& l : Lines(out, "level "))
        if (l.rfind("level ", 0) == 0) lines.push_back(l);
    return lines;
}

// Every file (path -> bytes) and folder (path/ -> "") under `dir`.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
    std::map<std::string, std::string> all;
    std::error_code ec;
    if (!fs::exists(dir, ec)) return all;
    for (const auto& item : fs::recursive_directory_iterator(dir, ec)) {
        auto rel = fs::relative(item.path(), dir).string();
        if (item.is_directory())
            all[rel + "/"] = "";
        else
            all[rel] = engine::ReadFile(item.path(), TestFileCap).value_or("<unreadable>");
    }
    return all;
}

std::vector<std::string> TempFiles(const fs::path& dir) {
    std::vector<std::string> found;
    for (const auto& [name, bytes] : Snapshot(dir))
        if (name.find(".tmp") != std::string::npos) found.push_back(name);
    return found;
}

// The player's saved state before the fault: level 3 next, music and vibration off.
constexpr const char* SeededPrefs =
    "{\n  \"CurrentLevel\": 2,\n  \"FakeLevel\": 0,\n  \"session_count\": 4\n}\n";

void Seed(const fs::path& dir) {
    ASSERT_TRUE(engine::EnsureDirectory(dir));
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "prefs.json", SeededPrefs));
    ASSERT_TRUE(chowline::GameSettings(dir.string(), false, true, false).Save());
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "device_id", "6f1c2a9e-1b2d-4c3e-8f40-123456789abc\n"));
}

// Levels finished according to prefs.json: the next level index plus the replays past the last.
int SavedProgress(const fs::path& dir) {
    auto text = engine::ReadFile(dir / "prefs.json", TestFileCap);
    if (!text) return 0;
    std::string why;
    auto values = engine::Prefs::Parse(*text, &why);
    if (!values) {
        ADD_FAILURE() << "prefs.json is damaged (" << why << "): " << *text;
        return -1;
    }
    return (*values)["CurrentLevel"] + (*values)["FakeLevel"];
}

void ExpectSeededSettings(const fs::path& dir) {
    chowline::GameSettings settings(dir.string());
    EXPECT_TRUE(settings.Load());
    EXPECT_FALSE(settings.IsMusicOn());
    EXPECT_TRUE(settings.IsSoundOn());
    EXPECT_FALSE(settings.IsVibrOn());
}

// Every newline-terminated line of the local events file is a whole event.
void ExpectWholeEventLines(const fs::path& file) {
    auto text = engine::ReadFile(file, TestFileCap);
    if (!text) return;
    std::istringstream in(*text);
    for (std::string line; std::getline(in, line);)
        if (!in.eof()) {
            EXPECT_TRUE(engine::ParseEventRecord(line)) << file << ": " << line;
        }
}

// The authored content files, copied to `dir` to be damaged there.
void CopyContent(const fs::path& dir) {
    for (const auto& item : fs::directory_iterator(fs::path(CHOWLINE_SOURCE_DIR) / "content" / "data"))
        if (item.is_regular_file()) fs::copy_file(item.path(), dir / item.path().filename());
}

// The executable, its modules and the authored content copied into `root`, which anyone may enter:
// a game run as another user must not need the checkout's folders (a home folder of mode 0700, the
// build folder inside it). Returns the copied executable and content folder.
std::pair<fs::path, fs::path> CopyGameInto(const fs::path& root) {
    const fs::path bin = root / "bin", content = root / "content";
    fs::create_directories(bin);
    fs::create_directories(content);
    for (const auto& item : fs::directory_iterator(fs::path(CHOWLINE_BINARY).parent_path()))
        if (item.is_regular_file() &&
            (item.path() == fs::path(CHOWLINE_BINARY) || item.path().extension() == ".so"))
            fs::copy_file(item.path(), bin / item.path().filename());
    CopyContent(content);
    for (const auto& dir : {bin, content})
        fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec);
    for (const auto& item : fs::directory_iterator(bin))
        fs::permissions(
            item.path(),
            fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
            fs::perm_options::add);
    for (const auto& item : fs::directory_iterator(content))
        fs::permissions(item.path(), fs::perms::group_read | fs::perms::others_read, fs::perm_options::add);
    return {bin / fs::path(CHOWLINE_BINARY).filename(), content};
}

// A process id that ran and is gone.
pid_t DeadPid() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

// --- the data folder cannot be written -----------------------------------------------------------

TEST(ReliabilityTest, AReadOnlyOrMissingDataFolderPlaysSavesNothingAndSaysSoOnce) {
    TempDir root;
    // Folder modes do not bind root, so a root test runs the game as nobody.
    const bool asNobody = ::geteuid() == 0;
    fs::permissions(root.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path locked = root.path() / "locked";
    Seed(locked);
    if (asNobody) {
        for (const auto& p : {locked, locked / "prefs.json", locked / "GameSettings", locked / "device_id"})
            ASSERT_EQ(::chown(p.c_str(), e2e::NobodyUid, e2e::NobodyUid), 0) << p;
    }
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    const auto before = Snapshot(locked);

    struct Case {
        fs::path dataDir;
        const char* says;
        const char* firstLevel;  // the saved progress is still read
    } cases[] = {
        {locked, "cannot be written", "level 3:"},
        {locked / "missing" / "data", "cannot be used", "level 1:"},
    };
    // Nobody runs a copy of the game: the checkout may lie where nobody cannot reach.
    const auto [binary, content] = asNobody ? CopyGameInto(root.path()) : std::pair<fs::path, fs::path>{};
    for (const auto& c : cases) {
        e2e::ChildOptions o;
        o.argv = Game(c.dataDir, 2);
        if (asNobody) {
            o.user = e2e::NobodyUid;
            o.argv[0] = binary.string();
            o.argv.insert(o.argv.end(), {"--content", content.string()});
        }
        auto r = e2e::RunChild(o);
        EXPECT_EQ(r.exitCode, 0) << c.dataDir << "\n" << r.err;
        auto levels = LevelLines(r.out);
        ASSERT_EQ(levels.size(), 2u) << r.out << r.err;
        EXPECT_EQ(levels[0].rfind(c.firstLevel, 0), 0u) << levels[0];
        auto errors = ErrorLines(r.err);
        ASSERT_EQ(errors.size(), 1u) << r.err;
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.dataDir.string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("nothing will be saved"), std::string::npos) << errors[0];
        EXPECT_EQ(Snapshot(locked), before) << c.dataDir;
    }
    fs::permissions(locked, fs::perms::owner_all);
    ExpectSeededSettings(locked);
}

// --- damaged files ------------------------------------------------------------------------------

TEST(ReliabilityTest, ADamagedSavedFileIsNamedOnceAndTheGamePlaysOn) {
    struct Case {
        const char* file;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"prefs.json", "{\"CurrentLevel\": 3", "is damaged (not JSON); using defaults"},
        {"GameSettings", "garbage", "truncated serialisation header"},
        {"device_id", "not-a-uuid\n", "is damaged; making a new id"},
        {"analytics.json", "{\"server_url\": ", "ignoring the file"},
        {"analytics_events.jsonl", "{\"event_type\":\"torn", "cut a damaged last record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        std::ofstream(dir.path() / c.file) << c.bytes;
        auto r = e2e::RunChild(Launch(Game(dir.path(), 1)));
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto levels = LevelLines(r.out);
        ASSERT_EQ(levels.size(), 1u) << r.out;
        EXPECT_EQ(levels[0].rfind("level 1:", 0), 0u) << levels[0];
        auto errors = ErrorLines(r.err);
        ASSERT_EQ(errors.size(), 1u) << r.err;
        EXPECT_NE(errors[0].find((dir.path() / c.file).string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        // What the game writes replaces the damage; the rest is left for the player to see.
        EXPECT_EQ(SavedProgress(dir.path()), 1);
        std::string id = engine::ReadFile(dir.path() / "device_id", TestFileCap).value_or("");
        EXPECT_TRUE(std::regex_match(
            id, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\n")))
            << id;
        ExpectWholeEventLines(dir.path() / engine::AnalyticsClient::LocalFileName);
        EXPECT_TRUE(engine::ReadFile(dir.path() / engine::AnalyticsClient::LocalFileName, TestFileCap)
                        .value_or("")
                        .ends_with("}\n"));
    }
}

// What is put in place of a file: a named pipe (which blocks a plain open and read forever), a link
// to /dev/zero (which never ends), a link to a file outside the data folder, a file past its cap.
enum class Planted { Pipe, LinkToZero, LinkOutside, TooLarge };

void Plant(const fs::path& file, Planted what, const fs::path& outside) {
    switch (what) {
        case Planted::Pipe:
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0) << file;
            break;
        case Planted::LinkToZero:
            fs::create_symlink("/dev/zero", file);
            break;
        case Planted::LinkOutside:
            fs::create_symlink(outside, file);
            break;
        case Planted::TooLarge:
            std::ofstream(file) << std::string(1 << 20, ' ');
            break;
    }
}

TEST(ReliabilityTest, APipeALinkOrAHugeFileInPlaceOfASavedFileIsNamedOnceAndNeverWaitedOn) {
    struct Case {
        const char* file;
        Planted what;
        const char* says;
    } cases[] = {
        {"prefs.json", Planted::Pipe, "is a named pipe, not a regular file; using defaults"},
        {"prefs.json", Planted::LinkToZero, "is a symbolic link"},
        {"prefs.json", Planted::TooLarge, "is larger than the 64 KiB such a file may have"},
        {"device_id", Planted::Pipe, "is a named pipe"},
        {"device_id", Planted::LinkOutside, "is a symbolic link"},
        {"device_id", Planted::TooLarge, "is larger than the 64 bytes"},
        {"GameSettings", Planted::Pipe, "it is a named pipe, not a regular file"},
        {"GameSettings", Planted::LinkToZero, "it is a symbolic link"},
        {"GameSettings", Planted::TooLarge, "larger than the 4 KiB"},
        {"analytics.json", Planted::Pipe, "is a named pipe"},
        {"analytics.json", Planted::LinkToZero, "is a device, not a regular file"},
        {"analytics.json", Planted::TooLarge, "larger than the 64 KiB"},
        {"analytics_events.jsonl", Planted::Pipe, "was a named pipe; replaced it with a new events file"},
        {"analytics_events.jsonl", Planted::LinkOutside, "was a symbolic link; replaced it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + std::to_string(static_cast<int>(c.what)));
        TempDir dir, elsewhere;
        const fs::path outside = elsewhere.path() / "not-the-game's";
        const std::string outsideBytes = "{\"someone\": \"else's file\"}\n";
        std::ofstream(outside) << outsideBytes;
        Plant(dir.path() / c.file, c.what, outside);
        e2e::ChildOptions o = Launch(Game(dir.path(), 1));
        o.killAfter = 60s;  // a hang shows as a kill, not as a stuck suite
        auto r = e2e::RunChild(o);
        ASSERT_FALSE(r.killed) << "the game hung";
        EXPECT_EQ(r.exitCode, 0) << r.err;
        auto levels = LevelLines(r.out);
        ASSERT_EQ(levels.size(), 1u) << r.out;
        EXPECT_EQ(levels[0].rfind("level 1:", 0), 0u) << levels[0];
        auto errors = ErrorLines(r.err);
        ASSERT_EQ(errors.size(), 1u) << r.err;
        EXPECT_NE(errors[0].find((dir.path() / c.file).string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.says), std::string::npos) << errors[0];
        // Nothing outside the data folder was read into the game or written to.
        EXPECT_EQ(engine::ReadFile(outside, TestFileCap), outsideBytes);
        // The events went to a real file of the data folder.
        const fs::path events = dir.path() / engine::AnalyticsClient::LocalFileName;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(events))) << events;
        EXPECT_GE(Lines(engine::ReadFile(events, TestFileCap).value_or(""), "level_started").size(), 1u);
    }
}

TEST(ReliabilityTest, APipeOrADeviceGivenAsContentScriptOrReplayIsRefusedAtOnce) {
    TempDir dir, data;
    const fs::path pipe = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    TempDir content;
    CopyContent(content.path());
    fs::remove(content.path() / "levels.json");
    ASSERT_EQ(::mkfifo((content.path() / "levels.json").c_str(), 0600), 0);
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string says;
    } cases[] = {
        {Game(data.path(), 1, {"--content", content.path().string()}), 1,
         (content.path() / "levels.json").string() + " is a named pipe, not a regular file"},
        {{CHOWLINE_BINARY, "--headless", "--script", pipe.string(), "--frames", "10"},
         2,
         pipe.string() + " is a named pipe, not a regular file"},
        {{CHOWLINE_BINARY, "--headless", "--script", "/dev/zero", "--frames", "10"},
         2,
         "/dev/zero is a device, not a regular file"},
        {{CHOWLINE_BINARY, "--headless", "--script", dir.path().string(), "--frames", "10"},
         2,
         dir.path().string() + " is a folder, not a regular file"},
        {{CHOWLINE_BINARY, "--replay", pipe.string()},
         2,
         pipe.string() + " is a named pipe, not a regular file"},
        {{CHOWLINE_BINARY, "--replay", "/dev/zero"}, 2, "/dev/zero is a device, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        e2e::ChildOptions o = Launch(c.args);
        o.killAfter = 60s;
        auto r = e2e::RunChild(o);
        ASSERT_FALSE(r.killed) << "the game hung";
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST(ReliabilityTest, DamagedContentStopsTheStartWithOneLineNamingFileAndField) {
    struct Case {
        const char* file;
        const char* text;
        const char* says;
    } cases[] = {
        {"levels.json", "[{}, {\"_targetWeight\": \"x\"}]", "level 1: field \"_targetWeight\""},
        {"levels.json", "", "not valid JSON"},
        {"food.json", "[1]", "the top level must be a JSON object"},
        {"scene.json", "{\"camera\": {}}", "camera: field \"menu\" is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text);
        TempDir content, data;
        CopyContent(content.path());
        std::ofstream(content.path() / c.file, std::ios::trunc) << c.text;
        auto r = e2e::RunChild(Launch(Game(data.path(), 1, {"--content", content.path().string()})));
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find((content.path() / c.file).string()), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(LevelLines(r.out).empty());
    }
}

// --- the disk is full ----------------------------------------------------------------------------

TEST(ReliabilityTest, AFullDiskKeepsTheOldSettingsAndProgressAndIsReportedOncePerKind) {
    struct Case {
        unsigned long limit;  // bytes a file may reach
        bool seedEvents;      // an earlier events file, already past the limit
        bool progressSaved;   // prefs.json (about 60 bytes) fits under the limit
        // The error lines, one for each kind of file that could not be kept.
        std::vector<std::string> reported;
    } cases[] = {
        {0, true, false, {"Analytics: cannot write", "Preferences not saved"}},  // nothing can be written
        {30,
         false,
         false,
         {"Analytics: cannot write", "Preferences not saved"}},  // every save cut short at 30 bytes
        {100,
         false,
         true,
         {"Analytics: cannot write"}},  // progress fits, the events (about 200 bytes a line) do not
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("file size limit " + std::to_string(c.limit));
        TempDir dir;
        Seed(dir.path());
        const fs::path events = dir.path() / engine::AnalyticsClient::LocalFileName;
        std::string oldEvents;
        if (c.seedEvents) {
            auto e = nlohmann::json{{"event_type", "level_started"},
                                    {"event_properties", {{"level_id", 2}}},
                                    {"device_id", "6f1c2a9e-1b2d-4c3e-8f40-123456789abc"},
                                    {"session_id", 1},
                                    {"time", 1},
                                    {"insert_id", std::string(36, 'a')}};
            oldEvents = e.dump() + "\n" + e.dump() + "\n";
            std::ofstream(events) << oldEvents;
        }
        const auto settingsBefore = engine::ReadFile(dir.path() / "GameSettings", TestFileCap);

        e2e::ChildOptions o;
        o.argv = Game(dir.path(), 2);
        o.fileSizeLimit = c.limit;
        auto r = e2e::RunChild(o);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(LevelLines(r.out).size(), 2u) << r.out;
        auto errors = ErrorLines(r.err);
        ASSERT_EQ(errors.size(), c.reported.size()) << r.err;
        for (std::size_t i = 0; i < errors.size(); ++i)
            EXPECT_NE(errors[i].find(c.reported[i]), std::string::npos) << errors[i];

        EXPECT_EQ(engine::ReadFile(dir.path() / "GameSettings", TestFileCap), settingsBefore);
        ExpectSeededSettings(dir.path());
        if (c.progressSaved)
            EXPECT_EQ(SavedProgress(dir.path()), 4);
        else
            EXPECT_EQ(engine::ReadFile(dir.path() / "prefs.json", TestFileCap), std::string(SeededPrefs));
        if (c.seedEvents) {
            EXPECT_EQ(engine::ReadFile(events, TestFileCap), oldEvents);
        }
        ExpectWholeEventLines(events);
        EXPECT_EQ(TempFiles(dir.path()), std::vector<std::string>{});
    }
}

// --- killed during a level -----------------------------------------------------------------------

// How long one level of the built-in player takes on this machine and build (sanitizers and debug
// builds are several times slower), from a clean run of a fresh game: the time from its first level
// line to its end, over the two levels that follow. Kill delays are drawn as shares of it and count
// from a point the child reached, so a slow start does not bring every kill forward.
std::chrono::milliseconds OneLevel() {
    static const auto measured = [] {
        TempDir scratch;
        auto o = Launch(Game(scratch.path(), 3));
        o.killClockStartsWhen = [](const e2e::ChildResult& r) { return !LevelLines(r.out).empty(); };
        auto r = e2e::RunChild(o);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(r.afterClockStart) << r.out;
        return std::max(r.afterClockStart.value_or(std::chrono::milliseconds(0)) / 2,
                        std::chrono::milliseconds(1));
    }();
    return measured;
}

// A kill delay between `from` and `to` times one level.
std::chrono::milliseconds KillDelay(std::mt19937& rng, double from, double to) {
    double share = std::uniform_real_distribution<double>(from, to)(rng);
    return std::chrono::milliseconds(static_cast<long>(share * static_cast<double>(OneLevel().count())));
}

TEST(ReliabilityTest, KilledDuringLevelsTheSavedProgressAndSettingsAreTheLastCompleteOnes) {
    TempDir dir;
    Seed(dir.path());
    ASSERT_TRUE(engine::WriteFileAtomic(dir.path() / "prefs.json", "{}\n"));  // from the first level
    std::mt19937 rng(std::random_device{}());
    int progress = 0, killed = 0, saves = 0;
    for (int i = 0; i < 30; ++i) {
        e2e::ChildOptions o;
        o.argv = Game(dir.path(), 3);
        // Killed during the start or the first level (no line yet), or after the first or the
        // second level's line: in the level that follows, or around its save.
        const std::size_t lines = std::uniform_int_distribution<std::size_t>(0, 2)(rng);
        o.killClockStartsWhen = [lines](const e2e::ChildResult& r) {
            return LevelLines(r.out).size() >= lines;
        };
        o.killAfter = KillDelay(rng, 0.0, lines == 2 ? 0.6 : 1.1);
        auto r = e2e::RunChild(o);
        SCOPED_TRACE("run " + std::to_string(i) + ", killed " + std::to_string(o.killAfter->count()) +
                     " ms after level line " + std::to_string(lines));
        killed += r.killed;
        ASSERT_TRUE(r.killed || r.exitCode == 0) << r.err;
        // A level is saved as it ends, just before its line is printed.
        int printed = static_cast<int>(LevelLines(r.out).size());
        int saved = SavedProgress(dir.path());
        EXPECT_GE(saved, progress + printed);
        EXPECT_LE(saved, progress + printed + 1);
        saves += saved - progress;
        progress = saved;
        ExpectSeededSettings(dir.path());
        ExpectWholeEventLines(dir.path() / engine::AnalyticsClient::LocalFileName);
    }
    EXPECT_GE(killed, 20);
    EXPECT_GE(saves, 1) << "no kill came after a level ended";
    // One clean launch: it carries on from the saved level, and no temporary file is left.
    auto r = e2e::RunChild(Launch(Game(dir.path(), 1)));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto lines = LevelLines(r.out);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("level " + std::to_string(progress + 1) + ":", 0), 0u) << lines[0];
    EXPECT_EQ(SavedProgress(dir.path()), progress + 1);
    EXPECT_EQ(TempFiles(dir.path()), std::vector<std::string>{});
}

TEST(ReliabilityTest, TemporaryFilesOfKilledSavesAreRemovedAtTheNextStart) {
    TempDir dir;
    Seed(dir.path());
    const std::string dead = std::to_string(DeadPid()), live = std::to_string(::getpid());
    const std::vector<std::string> stale{"prefs.json.tmp" + dead + "-1234",
                                         "GameSettings.tmp" + dead + "-99"};
    // Another running process's save in progress, and files that only look alike, are left alone.
    const std::vector<std::string> kept{"device_id.tmp" + live + "-5", "notes.tmp", "prefs.json.tmp" + dead,
                                        "prefs.json.tmp" + dead + "-x"};
    for (const auto& name : stale) std::ofstream(dir.path() / name) << "{\"CurrentLev";
    for (const auto& name : kept) std::ofstream(dir.path() / name) << "x";
    auto r = e2e::RunChild(Launch(Game(dir.path(), 1)));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.err, "Removed 2 temporary file(s)").size(), 1u) << r.err;
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir.path() / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir.path() / name)) << name;
    EXPECT_EQ(SavedProgress(dir.path()), 3);
}

// --- long runs -----------------------------------------------------------------------------------

TEST(ReliabilityTest, TheHeadlessSoundRecordStaysBounded) {
    // The headless platform records sounds for tests; a soak run plays hundreds per level.
    engine::HeadlessPlatform platform;
    const std::size_t played = 5 * engine::HeadlessPlatform::MaxRecordedSounds + 3;
    for (std::size_t i = 0; i < played; ++i)
        platform.PlaySound(i + 1 == played ? engine::SoundId::Tap : engine::SoundId::Bite);
    EXPECT_GE(platform.Sounds().size(), engine::HeadlessPlatform::MaxRecordedSounds);
    EXPECT_LE(platform.Sounds().size(), 2 * engine::HeadlessPlatform::MaxRecordedSounds);
    EXPECT_EQ(platform.Sounds().back(), engine::SoundId::Tap);
    EXPECT_EQ(platform.Sounds()[platform.Sounds().size() - 2], engine::SoundId::Bite);
}

// --- analytics uploads while the game is killed ---------------------------------------------------

// Every whole event record in the queue folder, by insert_id.
void CollectQueued(const fs::path& dataDir, std::map<std::string, nlohmann::json>& logged) {
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(dataDir / engine::AnalyticsClient::QueueFolderName, ec)) {
        if (item.path().extension() != ".jsonl") continue;
        std::istringstream in(engine::ReadFile(item.path(), TestFileCap).value_or(""));
        for (std::string line; std::getline(in, line);) {
            if (in.eof()) break;  // a record torn by the kill: never logged
            auto record = engine::ParseEventRecord(line);
            ASSERT_TRUE(record) << item.path() << ": " << line;
            logged[record->insertId] = nlohmann::json::parse(record->json);
        }
    }
}

// The queue folder holds a whole record that is not among `known` (of `type`, unless empty): the run
// has queued its first event (of that type).
bool QueuedOtherThan(const fs::path& dataDir, const std::map<std::string, nlohmann::json>& known,
                     const std::string& type = "") {
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(dataDir / engine::AnalyticsClient::QueueFolderName, ec)) {
        if (item.path().extension() != ".jsonl") continue;
        std::istringstream in(engine::ReadFile(item.path(), TestFileCap).value_or(""));
        for (std::string line; std::getline(in, line);) {
            if (in.eof()) break;
            auto record = engine::ParseEventRecord(line);
            if (!record || known.count(record->insertId)) continue;
            if (type.empty() || nlohmann::json::parse(record->json, nullptr, false)["event_type"] == type)
                return true;
        }
    }
    return false;
}

TEST(ReliabilityTest, KilledWhileUploadingEveryLoggedEventReachesTheServerAndNoOther) {
    TestServer server;
    TempDir dir;
    const std::vector<std::string> env{"CHOWLINE_ANALYTICS_URL=" + server.Url(),
                                       std::string("CHOWLINE_ANALYTICS_KEY=") + Key};
    std::mt19937 rng(std::random_device{}());
    std::uniform_int_distribution<int> pick(0, 4);
    std::map<std::string, nlohmann::json> logged;
    int killed = 0;
    for (int i = 0; i < 50; ++i) {
        e2e::ChildOptions o;
        o.argv = Game(dir.path(), 1);
        o.env = env;
        // Counted from the run's first queued event (its start and the upload of what earlier runs
        // queued) or from its level start: mostly soon after, now and then later in the level.
        const int kind = pick(rng);
        const std::string from = kind < 2 ? "" : "level_started";
        o.killClockStartsWhen = [&, from](const e2e::ChildResult&) {
            return QueuedOtherThan(dir.path(), logged, from);
        };
        o.killAfter = kind == 4 ? KillDelay(rng, 0.25, 1.2) : KillDelay(rng, 0.0, 0.25);
        auto r = e2e::RunChild(o);
        ASSERT_TRUE(r.killed || r.exitCode == 0) << r.err;
        killed += r.killed;
        CollectQueued(dir.path(), logged);
    }
    auto last = e2e::RunChild(Launch(Game(dir.path(), 1), env));
    ASSERT_EQ(last.exitCode, 0) << last.err;
    EXPECT_EQ(Lines(last.err, "stay queued").size(), 0u) << last.err;
    CollectQueued(dir.path(), logged);

    std::map<std::string, nlohmann::json> received;
    for (const auto& request : server.Requests()) {
        if (request.status != 200) continue;
        EXPECT_EQ(request.body["api_key"], Key);
        for (const auto& e : request.body["events"]) received[e["insert_id"].get<std::string>()] = e;
    }
    int levelStarts = 0;
    for (const auto& [id, event] : logged) {
        levelStarts += event["event_type"] == "level_started";
        auto it = received.find(id);
        if (it == received.end())
            ADD_FAILURE() << "logged but never received: " << event.dump();
        else
            EXPECT_EQ(it->second, event);
    }
    for (const auto& [id, event] : received)
        if (!logged.count(id)) ADD_FAILURE() << "received but never logged: " << event.dump();
    EXPECT_GE(killed, 40);
    // How far a killed run gets depends on the machine's speed; some must have logged a level start.
    // (Uploads cut off mid-flight are covered at scale by the analytics client's own kill test.)
    EXPECT_GE(levelStarts, 3) << "too few kills came after a level started";
    EXPECT_GE(server.Requests().size(), 1u);
}

// --- security ------------------------------------------------------------------------------------

// The code without its comments (string and character literals kept, raw strings included).
std::string WithoutComments(const std::string& code) {
    std::string out;
    for (size_t i = 0; i < code.size();) {
        if (code.compare(i, 2, "//") == 0) {
            i = code.find('\n', i);
            if (i == std::string::npos) break;
        } else if (code.compare(i, 2, "/*") == 0) {
            size_t end = code.find("*/", i + 2);
            i = end == std::string::npos ? code.size() : end + 2;
            out += ' ';
        } else if (code.compare(i, 2, "R\"") == 0) {
            size_t open = code.find('(', i);
            std::string close = ")" + code.substr(i + 2, open - i - 2) + "\"";
            size_t end = code.find(close, open);
            end = end == std::string::npos ? code.size() : end + close.size();
            out.append(code, i, end - i);
            i = end;
        } else if (code[i] == '"' || code[i] == '\'') {
            size_t j = i + 1;
            while (j < code.size() && code[j] != code[i] && code[j] != '\n') j += code[j] == '\\' ? 2 : 1;
            j = std::min(j + 1, code.size());
            out.append(code, i, j - i);
            i = j;
        } else {
            out += code[i++];
        }
    }
    return out;
}

TEST(SecurityTest, NoShellOrProgramIsEverStarted) {
    EXPECT_EQ(WithoutComments("a(); // system(\"x\")\nb(\"//\"); /* popen( */ c('\\''); d(R\"(/*)\");"),
              "a(); \nb(\"//\");   c('\\''); d(R\"(/*)\");");
    const std::regex call(R"(\b(system|popen|wordexp|exec[lv]p?e?|posix_spawnp?|fork|vfork)\s*\(|/bin/sh)");
    int scanned = 0;
    for (const char* part : {"engine", "game", "content", "app"}) {
        for (const auto& item : fs::recursive_directory_iterator(fs::path(CHOWLINE_SOURCE_DIR) / part)) {
            auto ext = item.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            ++scanned;
            std::istringstream code(WithoutComments(engine::ReadFile(item.path(), TestFileCap).value_or("")));
            int number = 0;
            for (std::string line; std::getline(code, line);) {
                ++number;
                std::smatch m;
                // The balance report starts the plotting script as a fixed program with fixed
                // arguments, and the window opens links with the desktop's URL opener (xdg-open)
                // and the address as its one argument; neither through a shell. Nothing else may
                // start a program.
                const auto file = item.path().filename();
                if (std::regex_search(line, m, call) &&
                    !((file == "Balance.cpp" || file == "UrlOpener.cpp") &&
                      m.str().rfind("posix_spawn", 0) == 0))
                    ADD_FAILURE() << item.path().string() << ": " << m.str() << " in: " << line;
            }
        }
    }
    EXPECT_GT(scanned, 100);
}

TEST(SecurityTest, EveryFileAndFolderTheGameMakesIsTheOwnersOnly) {
    TempDir root;
    const fs::path dataDir = root.path() / "made" / "by" / "game";
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/batch";
    // umask 0 lets nothing be taken away: the game must set the modes itself.
    auto local = Launch(Game(dataDir, 1));
    local.umask = 0;
    auto localRun = e2e::RunChild(local);
    ASSERT_EQ(localRun.exitCode, 0) << localRun.err;
    auto server = Launch(Game(dataDir, 1),
                         {"CHOWLINE_ANALYTICS_URL=" + url, std::string("CHOWLINE_ANALYTICS_KEY=") + Key});
    server.umask = 0;
    auto serverRun = e2e::RunChild(server);
    ASSERT_EQ(serverRun.exitCode, 0) << serverRun.err;
    std::set<std::string> seen;
    for (const auto& item : fs::recursive_directory_iterator(root.path() / "made")) {
        auto mode = item.symlink_status().permissions();
        auto expected =
            item.is_directory() ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write;
        EXPECT_EQ(mode & fs::perms::all, expected) << item.path();
        seen.insert(fs::relative(item.path(), root.path() / "made").string());
    }
    EXPECT_EQ(fs::status(root.path() / "made").permissions() & fs::perms::all, fs::perms::owner_all);
    for (const char* made :
         {"by", "by/game", "by/game/prefs.json", "by/game/device_id", "by/game/analytics_events.jsonl",
          "by/game/analytics_queue", "by/game/analytics_queue/acked"})
        EXPECT_TRUE(seen.count(made)) << made;
}

TEST(SecurityTest, ToolOutputsAreTheOwnersOnly) {
    // A recording holds the bytes of the saved files; frame times and the balance report are the
    // tester's. Made under umask 0, and over files that were there with wider rights.
    TempDir dir, data;
    const fs::path record = dir.path() / "run.jsonl", times = dir.path() / "times.txt",
                   report = dir.path() / "report", content = dir.path() / "content";
    fs::create_directories(report);
    fs::create_directories(content);
    CopyContent(content);
    auto levels = nlohmann::json::parse(*engine::ReadFile(content / "levels.json", TestFileCap));
    levels.erase(levels.begin() + 1, levels.end());  // one level keeps the balance run short
    std::ofstream(content / "levels.json", std::ios::trunc) << levels.dump();
    for (const auto& old : {record, times, report / "balance.csv", report / "balance.png"}) {
        std::ofstream(old) << "older";
        fs::permissions(old, fs::perms::all);
    }
    auto play = Launch(Game(data.path(), 1, {"--record", record.string(), "--frame-times", times.string()}));
    play.umask = 0;
    ASSERT_EQ(e2e::RunChild(play).exitCode, 0);
    auto balance = Launch({CHOWLINE_BINARY, "--balance", "--runs", "1", "--content", content.string(),
                           "--out", report.string()});
    balance.umask = 0;
    auto r = e2e::RunChild(balance);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<fs::path> made{record, times, report / "balance.csv"};
    // The picture needs matplotlib; without it the report says so and leaves the old file.
    if (r.err.find("matplotlib is missing") == std::string::npos) made.push_back(report / "balance.png");
    for (const auto& file : made) {
        EXPECT_NE(engine::ReadFile(file, TestFileCap), std::string("older")) << file << " was not written";
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << file;
    }
}

TEST(SecurityTest, TheAnalyticsKeyAppearsInNoOutputAndNoFile) {
    TempDir dir;
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/batch";
    auto r = e2e::RunChild(Launch(Game(dir.path(), 1), {"CHOWLINE_ANALYTICS_URL=" + url,
                                                        std::string("CHOWLINE_ANALYTICS_KEY=") + Key}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // It did run with the key: the log names it masked, and the events wait in the queue.
    EXPECT_EQ(Lines(r.err, engine::MaskSecret(Key)).size(), 1u) << r.err;
    EXPECT_GE(Lines(r.err, "failed (").size(), 1u) << r.err;
    EXPECT_EQ(r.out.find(Key), std::string::npos);
    EXPECT_EQ(r.err.find(Key), std::string::npos);
    auto files = Snapshot(dir.path());
    EXPECT_TRUE(files.count("analytics_queue/00000001.jsonl"));
    for (const auto& [name, bytes] : files) EXPECT_EQ(bytes.find(Key), std::string::npos) << name;
}

TEST(SecurityTest, OnlyWholeWebAndMailAddressesAreOpened) {
    for (const char* url :
         {"https://chowline.example/terms", "http://a.example", "HTTPS://A.EXAMPLE/x?y=1",
          "mailto:hello@chowline.example", "mailto:hello@chowline.example?subject=Hi%20there",
          "https://a.example/p%20q%C3%A9", "https://[::1]:8080/x", "https://a.example:443/a/b;c=d?e=f&g#top",
          "https://user@a.example/", "https://en.example/wiki/A_(b)", "https://a.example/~x-y_z.!$'*+,="})
        EXPECT_EQ(engine::UrlRefusal(url), std::nullopt) << url;
    struct Refused {
        std::string url;
        const char* why;
    } refused[] = {
        {"", "it is empty"},
        {"javascript:alert(1)", "only http, https and mailto"},
        {"file:///etc/passwd", "only http, https and mailto"},
        {"data:text/html,<b>x</b>", "'<'"},
        {"intent://scan#Intent;end", "only http, https and mailto"},
        {"tel:123", "only http, https and mailto"},
        {"ftp://a.example", "only http, https and mailto"},
        {"http:/a.example", "\"//\" and a host"},
        {"https://", "it has no host"},
        {"https://:80/x", "it has no host"},
        {"https://user@/x", "it has no host"},
        {"https://a.example:8o/", "the port is not a number"},
        {"https://[::1/x", "'[' is not closed"},
        {"https://[nope]/x", "not an IPv6 address"},
        {"https://a.example/[x]", "'[' or ']' outside the host"},
        {"mailto:", "no address"},
        {"chowline.example", "no scheme"},
        // What a shell or a URL opener could read as more than one word or as a command.
        {" https://a.example", "a space at position 1"},
        {"https://a.example/a b", "a space at position 20"},
        {"https://a.example/`id`", "'`'"},
        {"https://a.example/$(touch /tmp/x y)", "a space"},
        {"https://a.example/\"x\"", "'\"'"},
        {"https://a.example/{x}", "'{'"},
        {"https://a.example/x|y", "'|'"},
        {"https://a.example/x\\y", "'\\'"},
        {"https://a.example/x^y", "'^'"},
        {"https://a.example/x>y", "'>'"},
        {"https://a.example/\n", "the control byte 0x0a"},
        {"https://a.example/\x7f", "the control byte 0x7f"},
        {std::string("https://a.example/\0x", 20), "the control byte 0x00"},
        {"https://a.example/\xc3\xa9", "the byte 0xc3 (write it percent-encoded)"},
        {"https://a.example/%zz", "'%' at position 19 does not start a percent-encoded byte"},
        {"https://a.example/%4", "does not start a percent-encoded byte"},
        {"https://a.example/#a#b", "more than one '#'"},
    };
    for (const auto& c : refused) {
        auto why = engine::UrlRefusal(c.url);
        ASSERT_TRUE(why) << c.url;
        EXPECT_NE(why->find(c.why), std::string::npos) << c.url << ": " << *why;
        EXPECT_FALSE(engine::IsOpenableUrl(c.url));
    }

    // A content file with such a link is refused at start: one line naming file, field and value.
    for (const char* bad :
         {"javascript:alert(1)", "file:///etc/passwd", "intent://x#Intent;end", "https://a.example/`id`"}) {
        TempDir content;
        CopyContent(content.path());
        auto scene = nlohmann::json::parse(*engine::ReadFile(content.path() / "scene.json", TestFileCap));
        scene["links"]["termsOfUse"] = bad;
        std::ofstream(content.path() / "scene.json", std::ios::trunc) << scene.dump(2);
        TempDir data;
        auto r = e2e::RunChild(Launch(Game(data.path(), 1, {"--content", content.path().string()})));
        EXPECT_EQ(r.exitCode, 1) << bad;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        auto lines = Lines(r.err, "scene.json");
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_NE(lines[0].find("links: field \"termsOfUse\""), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(bad), std::string::npos) << lines[0];
        EXPECT_EQ(LevelLines(r.out).size(), 0u);
    }
}

}  // namespace
