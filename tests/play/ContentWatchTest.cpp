#include "play/ContentWatch.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

using chowline::play::ContentWatch;
namespace fs = std::filesystem;

namespace {

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::trunc) << text;
}

TEST(ContentWatchTest, AChangeIsReportedOnceWhenItHasSettledAndOnlyForContentFiles) {
    TempDir dir;
    Write(dir.path() / "levels.json", "[]");
    Write(dir.path() / "notes.txt", "x");
    ContentWatch watch(dir.path());
    auto t = ContentWatch::Clock::now();
    auto at = [&](double seconds) {
        return t + std::chrono::duration_cast<ContentWatch::Clock::duration>(
                       std::chrono::duration<double>(seconds));
    };
    EXPECT_FALSE(watch.Changed(at(1)));  // as it was at the start

    Write(dir.path() / "notes.txt", "not content");
    EXPECT_FALSE(watch.Changed(at(2)));
    EXPECT_FALSE(watch.Changed(at(3)));

    Write(dir.path() / "levels.json", "[{}]");
    EXPECT_FALSE(watch.Changed(at(4)));    // seen, not yet settled
    EXPECT_FALSE(watch.Changed(at(4.1)));  // too soon to look again
    EXPECT_TRUE(watch.Changed(at(5)));     // the same at the next look
    EXPECT_FALSE(watch.Changed(at(6)));    // once

    // Still being written at the second look: reported when it stops changing.
    Write(dir.path() / "levels.json", "[{}, {}]");
    EXPECT_FALSE(watch.Changed(at(7)));
    Write(dir.path() / "levels.json", "[{}, {}, {}]");
    EXPECT_FALSE(watch.Changed(at(8)));
    EXPECT_TRUE(watch.Changed(at(9)));

    // A new content file counts, a removed one too.
    Write(dir.path() / "extra.json", "{}");
    EXPECT_FALSE(watch.Changed(at(10)));
    EXPECT_TRUE(watch.Changed(at(11)));
    fs::remove(dir.path() / "extra.json");
    EXPECT_FALSE(watch.Changed(at(12)));
    EXPECT_TRUE(watch.Changed(at(13)));
}

TEST(ContentWatchTest, AFileChangedAndPutBackBeforeItSettledIsNoChange) {
    TempDir dir;
    const auto file = dir.path() / "scene.json";
    Write(file, "{}");
    const auto written = fs::last_write_time(file);
    ContentWatch watch(dir.path());
    auto t = ContentWatch::Clock::now();
    Write(file, "{ }");
    EXPECT_FALSE(watch.Changed(t + std::chrono::seconds(1)));
    Write(file, "{}");
    fs::last_write_time(file, written);
    EXPECT_FALSE(watch.Changed(t + std::chrono::seconds(2)));
    EXPECT_FALSE(watch.Changed(t + std::chrono::seconds(3)));
}

}  // namespace
