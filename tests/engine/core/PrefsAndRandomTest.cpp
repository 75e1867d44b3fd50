/*
 * Checks preferences and file writes against real files in a temporary directory, and the random
 * source by drawing many values. The preference tests open a second store on the same path, so
 * what they read back must have gone through the file. The random tests check bounds on each draw
 * and use flags to show that the ends are really reached.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include <filesystem>
#include <fstream>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

TEST(PrefsTest, SurvivesARestart) {
    TempDir dir;
    {
        Prefs p(dir.path() / "prefs.json");
        EXPECT_EQ(p.GetInt("CurrentLevel", 7), 7);
        EXPECT_FALSE(p.HasKey("CurrentLevel"));
        p.SetInt("CurrentLevel", 3);
        p.SetInt("FakeLevel", -2);
    }
    // The first store went out of scope above, so these values can only come from the file.
    Prefs again(dir.path() / "prefs.json");
    EXPECT_EQ(again.GetInt("CurrentLevel"), 3);
    EXPECT_EQ(again.GetInt("FakeLevel"), -2);
    EXPECT_TRUE(again.HasKey("FakeLevel"));
}

TEST(PrefsTest, DamagedFilesGiveDefaultsAndOneErrorLine) {
    // In order: empty, cut off, not an object, a string, a fraction, a number too large for a
    // 32-bit int, and bytes that are not JSON.
    const char* cases[] = {
        "", "{", "[1,2]", "{\"a\": \"x\"}", "{\"a\": 1.5}", "{\"a\": 99999999999}", "\xff\xfe garbage"};
    for (const char* text : cases) {
        TempDir dir;
        std::ofstream(dir.path() / "prefs.json") << text;
        // The capture must exist before the store is opened, or an error logged while loading
        // would be missed.
        Log::Capture capture;
        Prefs p(dir.path() / "prefs.json");
        EXPECT_EQ(p.GetInt("a", 4), 4) << text;
        // Counted after the read, so loading and converting the value may log one error between
        // them, not one each.
        EXPECT_EQ(capture.Count(LogLevel::Error), 1u) << text;
        p.SetInt("a", 1);  // the store still works and replaces the damaged file
        EXPECT_EQ(Prefs(dir.path() / "prefs.json").GetInt("a"), 1);
    }
}

TEST(FileIOTest, AtomicWriteReplacesAndLeavesNoTempFiles) {
    TempDir dir;
    auto f = dir.path() / "x";
    ASSERT_TRUE(WriteFileAtomic(f, "one"));
    ASSERT_TRUE(WriteFileAtomic(f, "two"));
    EXPECT_EQ(*ReadFile(f, TestFileCap), "two");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    // The mask covers group and others too, so a single extra permission bit fails the comparison.
    EXPECT_EQ(std::filesystem::status(f).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    std::string error;
    // The parent directory does not exist, and the write reports that instead of creating it.
    EXPECT_FALSE(WriteFileAtomic(dir.path() / "missing" / "x", "y", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos);
}

TEST(RandomTest, RangesIncludeBothEndsAndSeedsReproduce) {
    Random r(42);
    bool sawLow = false, sawHigh = false;
    // With three possible values, missing one end in 2000 draws by chance is practically
    // impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = r.RangeInt(1, 3);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 3);
        sawLow |= v == 1;
        sawHigh |= v == 3;
        float f = r.Range(1.f, 1.5f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 1.5f);
        float u = r.Value01();
        ASSERT_GE(u, 0.f);
        // Strictly below 1, unlike Range, whose upper end is accepted above.
        ASSERT_LT(u, 1.f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    Random a(9), b(9);
    // Each draw moves a generator on, so both must make the same calls in the same order for the
    // later comparisons to hold.
    EXPECT_EQ(a.RangeInt(0, 1000000), b.RangeInt(0, 1000000));
    EXPECT_EQ(a.RangeInt64(0, 4'000'000'000), b.RangeInt64(0, 4'000'000'000));
    EXPECT_EQ(a.Fork().RangeInt(0, 1000000), b.Fork().RangeInt(0, 1000000));
}

TEST(RandomTest, ARangeGivenTheWrongWayRoundStillDrawsBetweenItsEnds) {
    Random r(3);
    bool sawLow = false, sawHigh = false, sawInside = false;
    for (int i = 0; i < 2000; ++i) {
        float f = r.Range(2.f, 1.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
        // Rules out an implementation that merely returns one of the ends when they are swapped.
        sawInside |= f > 1.1f && f < 1.9f;
        int v = r.RangeInt(6, 2);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 6);
        sawLow |= v == 2;
        sawHigh |= v == 6;
        std::int64_t k = r.RangeInt64(5, -5);
        ASSERT_GE(k, -5);
        ASSERT_LE(k, 5);
    }
    EXPECT_TRUE(sawInside);
    EXPECT_TRUE(sawLow && sawHigh);
    // A float range wider than a float can hold still draws a finite value within it.
    const float huge = r.Range(-3e38f, 3e38f);
    // The width is 6e38, above the float maximum of about 3.4e38, so a plain float subtraction of
    // the ends would give infinity.
    EXPECT_TRUE(std::isfinite(huge));
    EXPECT_LE(std::abs(huge), 3e38f);
}

}  // namespace
