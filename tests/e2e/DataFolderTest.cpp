// One game per data folder, and the pause menu's switches when a run ends with the menu open, on the
// real executable.
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e/Child.h"
#include "engine/analytics/EventRecord.h"
#include "engine/core/FileIO.h"
#include "engine/core/Prefs.h"
#include "game/settings/GameSettings.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

e2e::ChildOptions Game(const fs::path& dataDir, int levels) {
    e2e::ChildOptions o;
    o.argv = {CHOWLINE_BINARY, "--headless", "--autoplay", "--levels",      std::to_string(levels),
              "--seed",        "3",          "--data-dir", dataDir.string()};
    return o;
}

int SavedLevel(const fs::path& dir) {
    auto text = engine::ReadFile(dir / "prefs.json", TestFileCap);
    if (!text) return -1;
    std::string why;
    auto values = engine::Prefs::Parse(*text, &why);
    return values ? (*values)["CurrentLevel"] + (*values)["FakeLevel"] : -1;
}

int SessionStarts(const fs::path& file) {
    auto text = engine::ReadFile(file, TestFileCap);
    int starts = 0;
    std::istringstream in(text.value_or(""));
    for (std::string line; std::getline(in, line);) {
        if (in.eof()) break;  // a line a kill cut short is not a whole event
        auto event = engine::ParseEventRecord(line);
        EXPECT_TRUE(event) << line;
        if (line.find("\"session_start\"") != std::string::npos) ++starts;
    }
    return starts;
}

// A small disk of its own (a tmpfs), mounted for one test; root only.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& size) {
        if (::geteuid() != 0) return;
        _mounted = ::mount("tmpfs", _dir.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           ("size=" + size + ",mode=0700").c_str()) == 0;
    }
    ~SmallDisk() {
        if (_mounted) ::umount2(_dir.path().c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return _mounted; }
    fs::path path() const { return _dir.path(); }

private:
    TempDir _dir;
    bool _mounted = false;
};

std::uintmax_t FreeBytes(const fs::path& dir) {
    struct statvfs vfs {};
    return ::statvfs(dir.c_str(), &vfs) == 0 ? static_cast<std::uintmax_t>(vfs.f_bavail) * vfs.f_frsize : 0;
}

std::size_t CountLines(const std::string& text, const std::string& containing) {
    std::size_t n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(containing) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(DataFolderTest, OnANearlyFullDiskEveryLevelIsSavedAndTheEventsMakeRoom) {
    // A 300 KB disk nearly filled by the events file of earlier runs (without a cap it took the
    // whole disk, and then no level was saved).
    SmallDisk disk("300k");
    if (!disk.mounted()) GTEST_SKIP() << "needs root to mount a small tmpfs";
    const fs::path data = disk.path() / "data";
    ASSERT_TRUE(engine::EnsureDirectory(data));
    const std::string event = nlohmann::json{{"event_type", "level_started"},
                                             {"event_properties", {{"level_id", 2}}},
                                             {"device_id", "6f1c2a9e-1b2d-4c3e-8f40-123456789abc"},
                                             {"session_id", 1},
                                             {"time", 1},
                                             {"insert_id", std::string(36, 'a')}}
                                  .dump() +
                              "\n";
    {
        std::ofstream out(data / "analytics_events.jsonl");
        while (FreeBytes(data) > 8192) {
            for (int i = 0; i < 16; ++i) out << event;
            out.flush();
        }
    }
    auto run = e2e::RunChild(Game(data, 10));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CountLines(run.out, "level "), 10u);
    EXPECT_EQ(SavedLevel(data), 10) << "every finished level is saved\n" << run.err;
    EXPECT_EQ(CountLines(run.err, "] [error] "), 0u) << run.err;
    // The drops are said in a line (and once more with the run's total, if more went later).
    const auto dropLines = CountLines(run.err, "dropped the oldest");
    EXPECT_TRUE(dropLines == 1 || dropLines == 2) << run.err;
    auto events = engine::ReadFile(data / "analytics_events.jsonl", TestFileCap).value_or("");
    EXPECT_LE(CountLines(events, "\"event_type\""), 1000u);
    EXPECT_NE(events.find("\"level_completed\""), std::string::npos) << "this run's events are kept";
    EXPECT_TRUE(events.empty() || events.back() == '\n');
    EXPECT_GE(FreeBytes(data), 64u * 1024) << "the room for the small files is left";
    EXPECT_TRUE(chowline::GameSettings(data.string()).Save()) << "the settings still fit";
}

TEST(DataFolderTest, ASecondProcessOnTheFolderNamesTheHolderAndLeavesEverythingToIt) {
    TempDir dir;
    // The holder plays for a long while and is killed (the lock must go with a killed process too).
    e2e::ChildOptions holder = Game(dir.path(), 100000);
    const fs::path lockFile = dir.path() / "chowline.lock";
    holder.killClockStartsWhen = [&](const e2e::ChildResult& soFar) {
        return soFar.out.find("level 3:") != std::string::npos;
    };
    holder.killAfter = 1500ms;
    e2e::ChildResult held;
    std::thread running([&] { held = e2e::RunChild(holder); });

    std::string pid;
    for (int i = 0; i < 2000 && (pid.empty() || SavedLevel(dir.path()) < 2); ++i) {
        std::this_thread::sleep_for(5ms);
        pid = engine::ReadFile(lockFile, 64).value_or("");
    }
    ASSERT_FALSE(pid.empty()) << "the holder wrote no pid";
    pid = pid.substr(0, pid.find('\n'));
    int before = SavedLevel(dir.path());

    auto second = e2e::RunChild(Game(dir.path(), 1));
    EXPECT_EQ(second.exitCode, 3) << second.err;
    EXPECT_NE(second.err.find("chowline: the data folder " + dir.path().string() +
                              " is in use by another Chowline (process " + pid + ")"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(second.out, "") << "the second process played nothing";
    running.join();
    ASSERT_TRUE(held.killed) << held.err;

    // The holder's progress only went forward, and only its session wrote the events file.
    int after = SavedLevel(dir.path());
    EXPECT_GE(after, before);
    EXPECT_EQ(SessionStarts(dir.path() / "analytics_events.jsonl"), 1);

    // Once the holder is gone the folder is free: the next run goes on from the saved level.
    auto next = e2e::RunChild(Game(dir.path(), 1));
    ASSERT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(next.out.find("level " + std::to_string(after + 1) + ":"), std::string::npos) << next.out;
    EXPECT_EQ(SessionStarts(dir.path() / "analytics_events.jsonl"), 2);
}

TEST(DataFolderTest, ASwitchOfThePauseMenuIsSavedWhenTheRunEndsWithTheMenuOpen) {
    TempDir dir;
    // Pause, switch music off, and the run ends (as a window closed) with the menu still open.
    const fs::path script = dir.path() / "script.txt";
    ASSERT_TRUE(engine::WriteFileAtomic(script, "1.0 tap Pause\n2.0 tap Music\n"));
    e2e::ChildOptions o;
    o.argv = {CHOWLINE_BINARY,
              "--headless",
              "--script",
              script.string(),
              "--strict",
              "--frames",
              "200",
              "--seed",
              "3",
              "--data-dir",
              (dir.path() / "data").string()};
    auto run = e2e::RunChild(o);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    chowline::GameSettings settings((dir.path() / "data").string());
    ASSERT_TRUE(settings.Load()) << "no settings file was written";
    EXPECT_FALSE(settings.IsMusicOn());
    EXPECT_TRUE(settings.IsSoundOn());
}
