/*
 * Taps a PlayerMultiplyInput at exact wall-clock gaps and checks its rate figure, its meter and
 * the reset after a pause. Frame advances the manual wall clock, sets a tap if asked, runs the
 * engine and then calls OnUpdate; Taps repeats that at a fixed gap. The three events are recorded
 * in separate lists, so a test can tell a tap that raised only the meter from one that also set a
 * new best rate.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/input/PlayerMultiplyInput.h"

using namespace chowline;

namespace {

class PlayerMultiplyInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform.SetWallFollowsFrames(false);  // the wall clock moves only as the test says
        input.Click.Subscribe([this](float v) { clicks.push_back(v); });
        input.ClickMeter.Subscribe([this](float v) { meters.push_back(v); });
        input.MeterChanged.Subscribe([this](int v) { changes.push_back(v); });
        // 120 is the divisor of the rate figure: taps so far / seconds since the last tap / 120.
        input.Initialize(120);
    }
    // One frame `seconds` of wall time after the previous one, with or without a tap.
    void Frame(double seconds, bool tap) {
        platform.ManualWall().Advance(seconds);
        if (tap) platform.SetNextPointer({.down = true});
        engine.Frame();
        input.OnUpdate();
    }
    void Taps(int count, double every) {
        for (int i = 0; i < count; ++i) Frame(every, true);
    }

    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    PlayerMultiplyInput& input = engine.scene().CreateObject("taps").AddComponent<PlayerMultiplyInput>();
    std::vector<float> clicks, meters;
    std::vector<int> changes;
};

TEST_F(PlayerMultiplyInputTest, RateFigureCountsAllTapsOverTheLastGap) {
    Frame(0.5, true);
    EXPECT_EQ(clicks, (std::vector<float>{static_cast<float>(1 / 0.5 / 120)}));
    EXPECT_EQ(meters, (std::vector<float>{1.f}));
    EXPECT_EQ(changes, (std::vector<int>{1}));

    // At a gap of 0.1 the n-th tap gives n / 0.1 / 120 = n / 12, so tap 12, at index 11, gives 1.
    Taps(59, 0.1);  // taps 2 to 60: the n-th gives n / 12, every one a new best
    ASSERT_EQ(clicks.size(), 60u);
    EXPECT_NEAR(clicks[1], 0.1667f, 1e-4);
    EXPECT_FLOAT_EQ(clicks[11], 1.f);
    EXPECT_FLOAT_EQ(clicks[23], 2.f);
    EXPECT_FLOAT_EQ(clicks[59], 5.f);

    Frame(0.1, false);  // no tap, no figure
    EXPECT_EQ(clicks.size(), 60u);
    // Zero can't serve as a divisor and is refused.
    EXPECT_THROW(input.Initialize(0), std::invalid_argument);
}

TEST_F(PlayerMultiplyInputTest, ASlowerTapRaisesNoClickAndTheBestStays) {
    Taps(12, 0.1);
    ASSERT_FLOAT_EQ(clicks.back(), 1.f);
    // Empties only the test's list; the input still holds its best of 1.0.
    clicks.clear();
    Frame(0.5, true);    // 13 / 0.5 / 120 = 0.2167
    Frame(0.125, true);  // 14 / 0.125 / 120 = 0.9333: still below the best of 1.0
    EXPECT_TRUE(clicks.empty());
    Frame(0.1, true);  // 15 / 0.1 / 120 = 1.25
    EXPECT_EQ(clicks, (std::vector<float>{1.25f}));
}

TEST_F(PlayerMultiplyInputTest, MeterReportsOneAboveTheCeilingAndIsClampedNextFrame) {
    Taps(11, 0.1);
    EXPECT_EQ(meters, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(changes, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The eleventh tap took the meter to 11. The clamp to 10 comes with the following frame, so
    // another tap reports 11 again and not 12.
    Frame(0.1, false);
    EXPECT_EQ(input.currentMeter, 10.f);
    Frame(0.1, true);
    EXPECT_EQ(meters.back(), 11.f);
    EXPECT_EQ(changes.back(), 11);
}

TEST_F(PlayerMultiplyInputTest, APauseResetsTheMeterEveryFrameUntilTheNextTap) {
    Taps(3, 0.1);
    changes.clear();
    for (int frame = 1; frame <= 10; ++frame) Frame(0.1, false);  // up to exactly 1 s: no reset yet
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(input.currentMeter, 3.f);
    // The gap is now 1.1 s, and the reset needs more than 1 s. Each further idle frame raises
    // another 0, and the tap that ends the pause raises just its 1.
    Frame(0.1, false);
    Frame(0.1, false);
    EXPECT_EQ(changes, (std::vector<int>{0, 0}));
    EXPECT_FLOAT_EQ(input.timeBetweenClicks, 1.2f);
    Frame(0.1, true);
    EXPECT_EQ(changes, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(meters.back(), 1.f);
}

}  // namespace
