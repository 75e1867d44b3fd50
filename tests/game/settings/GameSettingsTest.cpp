/*
 * Checks how GameSettings keeps three switches in memory, raises their events and stores them as
 * JSON inside a serialised string record. WriteRaw and WriteJson put prepared files where Load
 * looks, Of takes the three switches as one comparable value, and EventLog and the log capture
 * show what else a call did. A load either applies the keys it finds or, on a bad file, changes
 * nothing and logs one error. Saving is tested against missing folders and against a process
 * killed at a random moment.
 */
#include "game/settings/GameSettings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/serial/StringRecord.h"
#include "game/settings/SettingsTypes.h"
#include "support/TempDir.h"

using chowline::GameSettings;
using engine::LogLevel;

namespace {

// Counts every event raised by a GameSettings, with its value.
struct EventLog {
    // The handlers capture this, so the log must stay where it is while the settings can raise
    // events. std::to_string turns the bool into 1 or 0.
    explicit EventLog(GameSettings& s) {
        s.OnMusicToggled.Subscribe([this](bool v) { raised.push_back("music=" + std::to_string(v)); });
        s.OnSoundToggled.Subscribe([this](bool v) { raised.push_back("sound=" + std::to_string(v)); });
        s.OnVibrToggled.Subscribe([this](bool v) { raised.push_back("vibr=" + std::to_string(v)); });
    }
    std::vector<std::string> raised;
};

struct Switches {
    bool music, sound, vibr;
    bool operator==(const Switches&) const = default;
};

Switches Of(const GameSettings& s) {
    return {s.IsMusicOn(), s.IsSoundOn(), s.IsVibrOn()};
}

// Lets a failed comparison print the switches by name; it stands in the namespace of Switches so
// that GoogleTest can find it.
std::ostream& operator<<(std::ostream& os, const Switches& s) {
    return os << "{music " << s.music << ", sound " << s.sound << ", vibr " << s.vibr << "}";
}

class GameSettingsTest : public ::testing::Test {
protected:
    std::string DataDir() const { return dir.path().string(); }
    std::string FilePath() const { return DataDir() + "/GameSettings"; }
    // ASSERT leaves only this helper when a write fails; the test is marked as failed but runs on.
    void WriteRaw(const std::string& bytes) const { ASSERT_TRUE(engine::WriteFileAtomic(FilePath(), bytes)); }
    void WriteJson(const std::string& json) const { WriteRaw(engine::serial::WriteStringRecord(json)); }
    TempDir dir;
};

TEST_F(GameSettingsTest, SavesOneSerialisedStringOfPrettyJson) {
    // Pins the numeric values at compile time, so reordering the enum stops the build here.
    static_assert(static_cast<int>(chowline::SettingsTypes::Music) == 0 &&
                  static_cast<int>(chowline::SettingsTypes::Volume) == 1 &&
                  static_cast<int>(chowline::SettingsTypes::Vibr) == 2);
    GameSettings settings(DataDir(), false, true, false);
    EXPECT_EQ(settings.FilePath(), FilePath());
    ASSERT_TRUE(settings.Save());

    const std::string bytes = engine::ReadFile(FilePath(), TestFileCap).value();
    const std::string json =
        "{\n    \"_isMusicOn\": false,\n    \"_isSoundOn\": true,\n    \"_isVibrOn\": false\n}";
    // The length is given because the bytes begin with a zero, at which a plain C string would
    // end.
    const std::string fixed(
        "\x00\x01\x00\x00\x00\xFF\xFF\xFF\xFF\x01\x00\x00\x00\x00\x00\x00\x00\x06\x01\x00\x00\x00", 22);
    // 22 fixed bytes, one length byte and one closing byte surround the text: 75 characters of
    // JSON make a file of 99 bytes.
    ASSERT_EQ(bytes.size(), 24 + json.size());
    EXPECT_EQ(bytes.substr(0, 22), fixed);
    // One length byte is enough for 75 characters. From 128 on, the value would no longer fit a
    // signed char and this cast would go wrong.
    EXPECT_EQ(static_cast<size_t>(bytes[22]), json.size());
    EXPECT_EQ(bytes.substr(23, json.size()), json);
    EXPECT_EQ(bytes.back(), '\x0B');
}

TEST_F(GameSettingsTest, EverySetRaisesItsEventAndLoadRaisesNone) {
    GameSettings settings(DataDir(), false, true, false);
    EventLog events(settings);
    settings.SetIsSoundOn(true);  // unchanged value still raises
    settings.SetIsMusicOn(true);
    settings.SetIsVibrOn(false);
    settings.SetIsVibrOn(true);
    EXPECT_EQ(events.raised, (std::vector<std::string>{"sound=1", "music=1", "vibr=0", "vibr=1"}));

    // Handlers see the stored value.
    bool seen = false;
    settings.OnMusicToggled.Subscribe([&](bool) { seen = settings.IsMusicOn(); });
    settings.SetIsMusicOn(true);
    EXPECT_TRUE(seen);
    events.raised.clear();

    settings.SetIsMusicOn(false);
    settings.SetIsSoundOn(true);
    settings.SetIsVibrOn(false);
    ASSERT_TRUE(settings.Save());
    settings.SetIsMusicOn(true);
    settings.SetIsSoundOn(false);
    settings.SetIsVibrOn(true);
    ASSERT_TRUE(settings.Save());  // the second save replaces the first
    // Memory is set to the opposite of the saved state in all three switches, so Load has to
    // change each one to pass.
    settings.SetIsMusicOn(false);
    settings.SetIsSoundOn(true);
    settings.SetIsVibrOn(false);
    // Drops the events of the setters above, so anything found later was raised by Load.
    events.raised.clear();

    engine::Log::Capture log;
    EXPECT_TRUE(settings.Load());
    EXPECT_EQ(Of(settings), (Switches{true, false, true}));
    EXPECT_TRUE(events.raised.empty());
    EXPECT_TRUE(log.Lines().empty());

    // Construction doesn't read the file: the switches start as on, and the saved state appears
    // only after Load.
    GameSettings fresh(DataDir());
    EXPECT_EQ(Of(fresh), (Switches{true, true, true}));
    EXPECT_TRUE(fresh.Load());
    EXPECT_EQ(Of(fresh), (Switches{true, false, true}));
}

TEST_F(GameSettingsTest, LoadSetsOnlyTheKeysPresent) {
    // Only the vibration key is known here. The other two are ignored without a log line, and
    // music and sound keep the values given to the constructor.
    WriteJson("{\"_isVibrOn\": false, \"_unknown\": [1, 2], \"volume\": 3}");
    GameSettings settings(DataDir(), false, true, true);
    EventLog events(settings);
    engine::Log::Capture log;
    EXPECT_TRUE(settings.Load());
    EXPECT_EQ(Of(settings), (Switches{false, true, false}));
    EXPECT_TRUE(events.raised.empty());
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(GameSettingsTest, MissingFileChangesNothingAndLogsNothing) {
    GameSettings settings(DataDir(), false, true, false);
    engine::Log::Capture log;
    // No file counts as success, as on a first start, and Load doesn't create one.
    EXPECT_TRUE(settings.Load());
    EXPECT_EQ(Of(settings), (Switches{false, true, false}));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(std::filesystem::exists(FilePath()));
}

TEST_F(GameSettingsTest, BadFileKeepsEverySwitchAndLogsOneError) {
    // Cutting three bytes off this record removes the closing byte and two characters of text, so
    // the stored length points past the end.
    const std::string good = engine::serial::WriteStringRecord("{\"_isMusicOn\": true}");
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The invalid UTF-8 case overwrites byte 23, the first character of the text, and leaves the
    // length right, so only the encoding is at fault. The value cases put a wrong type behind a
    // known key; numbers and null are not converted to a switch.
    const Case cases[] = {
        {"empty file", "", "truncated serialisation header"},
        {"bare JSON", "{\"_isMusicOn\": true, \"_isSoundOn\": false, \"_isVibrOn\": true}",
         "expected a serialisation header record"},
        {"cut record", good.substr(0, good.size() - 3), "runs past the end"},
        {"trailing bytes", good + "\x0B", "trailing data"},
        {"invalid UTF-8", engine::serial::WriteStringRecord("{}").replace(23, 1, "\xC0"), "not valid UTF-8"},
        {"not JSON", engine::serial::WriteStringRecord("{\"_isMusicOn\": tru"), "not valid JSON"},
        {"JSON array", engine::serial::WriteStringRecord("[true, false, true]"), "not an object"},
        {"JSON string", engine::serial::WriteStringRecord("\"_isMusicOn\""), "not an object"},
        // A good key before the bad one must not be applied either.
        {"string value", engine::serial::WriteStringRecord("{\"_isMusicOn\": true, \"_isSoundOn\": \"off\"}"),
         "_isSoundOn is not a boolean (found \"off\")"},
        {"number value", engine::serial::WriteStringRecord("{\"_isMusicOn\": true, \"_isVibrOn\": 1}"),
         "_isVibrOn is not a boolean (found 1)"},
        {"null value", engine::serial::WriteStringRecord("{\"_isMusicOn\": null}"),
         "_isMusicOn is not a boolean"},
    };
    for (const auto& c : cases) {
        WriteRaw(c.bytes);
        // A new object for each case, so no earlier load can explain the values checked below.
        GameSettings settings(DataDir(), false, true, false);
        EventLog events(settings);
        engine::Log::Capture log;
        EXPECT_FALSE(settings.Load()) << c.name;
        EXPECT_EQ(Of(settings), (Switches{false, true, false})) << c.name;
        EXPECT_TRUE(events.raised.empty()) << c.name;
        ASSERT_EQ(log.Lines().size(), 1u) << c.name;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << c.name;
        // The one log line must name both the file and the reason.
        EXPECT_NE(log.Lines()[0].text.find(FilePath()), std::string::npos)
            << c.name << ": " << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find(c.reason), std::string::npos)
            << c.name << ": " << log.Lines()[0].text;
    }
}

TEST(GameSettingsParseFile, ReadsThePresentSwitchesAndRefusesOnlyWithSettingsFileError) {
    using engine::serial::WriteStringRecord;
    // ParseFile works on bytes alone and returns an optional for each switch: an empty one means
    // the key was absent, which differs from a stored false. Load needs that difference to leave
    // absent keys alone.
    const auto contents = GameSettings::ParseFile(WriteStringRecord(R"({"_isSoundOn": false, "note": 1})"));
    EXPECT_EQ(contents.isMusicOn, std::nullopt);
    EXPECT_EQ(contents.isSoundOn, false);
    EXPECT_EQ(contents.isVibrOn, std::nullopt);

    constexpr size_t Deep = 100'000;  // deep enough to exhaust the stack if the value were dumped
    // 1e999 is beyond a double, so the parser itself refuses it. The long string is quoted only in
    // part, and of the nested array just the type is named, which keeps messages within 200
    // characters.
    const struct {
        std::string bytes;
        const char* reason;
    } refused[] = {
        {"", "truncated serialisation header"},
        {WriteStringRecord(R"({"_isMusicOn": 1e999})"), "not valid JSON"},
        {WriteStringRecord(R"({"_isVibrOn": ")" + std::string(1000, 'x') + R"("})"),
         "_isVibrOn is not a boolean (found \"xxxxxxxx"},
        {WriteStringRecord(R"({"_isMusicOn": )" + std::string(Deep, '[') + std::string(Deep, ']') + "}"),
         "_isMusicOn is not a boolean (found array)"},
    };
    for (const auto& c : refused) {
        try {
            // An exception of another type would pass the catch below and fail the test.
            GameSettings::ParseFile(c.bytes);
            ADD_FAILURE() << "read: " << c.reason;
        } catch (const chowline::SettingsFileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            EXPECT_LE(std::string(e.what()).size(), 200u) << e.what();
        }
    }
}

TEST_F(GameSettingsTest, UnreadableFileIsLoggedAndChangesNothing) {
    std::filesystem::create_directory(FilePath());  // a folder where the file should be
    GameSettings settings(DataDir(), false, true, false);
    engine::Log::Capture log;
    EXPECT_FALSE(settings.Load());
    EXPECT_EQ(Of(settings), (Switches{false, true, false}));
    ASSERT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              "Cannot load settings file " + FilePath() + ": it is a folder, not a regular file");
}

TEST_F(GameSettingsTest, FailedSaveLogsOneErrorAndTheGameGoesOn) {
    // The folder is never created, so Save must fail instead of making it.
    GameSettings missingFolder(DataDir() + "/no-such-folder");
    {
        engine::Log::Capture log;
        EXPECT_FALSE(missingFolder.Save());
        ASSERT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_NE(log.Lines()[0].text.find("Cannot save settings file " + missingFolder.FilePath()),
                  std::string::npos)
            << log.Lines()[0].text;
        EXPECT_NE(log.Lines()[0].text.find("No such file or directory"), std::string::npos)
            << log.Lines()[0].text;
    }
    // A folder in the file's place cannot be replaced; it stays as it was.
    std::filesystem::create_directory(FilePath());
    // The inner folder shows afterwards that Save removed nothing.
    std::filesystem::create_directory(FilePath() + "/kept");
    GameSettings settings(DataDir());
    engine::Log::Capture log;
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(FilePath() + "/kept"));
    // The switches still work in memory after the failed save.
    settings.SetIsMusicOn(false);
    EXPECT_FALSE(settings.IsMusicOn());
}

// Reads the file as a complete saved state, or fails the test.
Switches ReadState(const std::string& path) {
    // Problems are thrown because ASSERT can't be used in a function that returns a value; the
    // caller turns them into a failure that names the round.
    const auto bytes = engine::ReadFile(path, TestFileCap);
    if (!bytes) throw std::runtime_error("file missing");
    const auto json = nlohmann::ordered_json::parse(engine::serial::ReadStringRecord(*bytes));
    if (json.size() != 3) throw std::runtime_error("not three keys: " + json.dump());
    return {json.at("_isMusicOn").get<bool>(), json.at("_isSoundOn").get<bool>(),
            json.at("_isVibrOn").get<bool>()};
}

// Each round forks a child that saves two opposite states in turn without pause, kills it after a
// random delay and reads the file. Whatever moment the kill hits, the file must hold one of the
// two states in full, never a mixture or a cut record.
TEST_F(GameSettingsTest, KilledMidSaveLeavesACompleteFile) {
    const Switches first{true, false, true}, second{false, true, false};
    // Writes the default state, all three on, which is neither first nor second; finding it later
    // would mean that no save of the child had reached the file.
    GameSettings(DataDir()).Save();
    const unsigned seed = std::random_device{}();
    // The seed is new on each run, so a failure has to print it for the delays to be repeated.
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> delayUs(0, 1500);
    for (int round = 0; round < 200; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child never leaves this loop. It must not, or it would go on to run the rest of the
        // tests as a second process.
        if (child == 0) {
            ::close(ready[0]);
            GameSettings settings(DataDir(), first.music, first.sound, first.vibr);
            for (bool flip = false;; flip = !flip) {
                const Switches& s = flip ? second : first;
                settings.SetIsMusicOn(s.music);
                settings.SetIsSoundOn(s.sound);
                settings.SetIsVibrOn(s.vibr);
                settings.Save();
                // Sent once: after the write the descriptor becomes -1 and later passes skip it. A
                // failed write is tried again on the next pass.
                if (ready[1] >= 0 && ::write(ready[1], "x", 1) == 1) {  // the first save is on disk
                    ::close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        ::close(ready[1]);
        char byte;
        // Waits for the child's first save before the delay begins. The parent has closed its own
        // write end, so if the child dies early, read returns 0 and the test fails instead of
        // hanging.
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        // After this the child is gone, so nothing can write to the file while it is read.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // Confirms that the child was ended by a signal and didn't exit by itself.
        ASSERT_TRUE(WIFSIGNALED(status));
        Switches state{};
        try {
            state = ReadState(FilePath());
        } catch (const std::exception& e) {
            FAIL() << "round " << round << ": " << e.what();
        }
        ASSERT_TRUE(state == first || state == second) << "round " << round << ": " << state;
    }
    // The loader takes the file as well.
    GameSettings loaded(DataDir(), false, false, false);
    engine::Log::Capture log;
    EXPECT_TRUE(loaded.Load());
    EXPECT_TRUE(log.Lines().empty());
}

// With an empty folder name the path stays empty as well: Save reports failure, and Load succeeds
// as it does for a missing file. Simply joining the names would give a file in the root folder,
// which the last check rules out.
TEST(GameSettingsNoFolder, WithoutADataFolderNothingIsWrittenAnywhere) {
    GameSettings settings("");
    EXPECT_TRUE(settings.FilePath().empty());
    EXPECT_FALSE(settings.Save());
    EXPECT_TRUE(settings.Load());
    EXPECT_FALSE(std::filesystem::exists("/GameSettings"));
}

}  // namespace
