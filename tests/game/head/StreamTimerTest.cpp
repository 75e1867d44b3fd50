/*
 * Drives a StreamTimer to chosen clock times and checks the fraction, the rounded seconds and the
 * completion it reports. UpdateAt runs one engine frame of the right length and then calls Update.
 * The callbacks fill two lists, and a completion entry holds the tick count at that moment, which
 * shows whether completion or tick came first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/head/StreamTimer.h"

using namespace chowline;

namespace {

class StreamTimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        timer.OnTick([this](float fraction, int seconds) {
                 ticks.push_back({fraction, seconds});
             })
            .OnComplete(
                [this] { events.push_back("complete after " + std::to_string(ticks.size()) + " ticks"); });
    }
    // One frame that moves the game clock to `t`, then the owner's Update.
    void UpdateAt(float t) {
        // The step is a difference, so times within a test must not go backwards.
        platform.SetStep(t - engine.clock().time());
        engine.Frame();
        timer.Update();
    }

    struct Tick {
        float fraction;
        int seconds;
    };
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    StreamTimer timer;
    std::vector<Tick> ticks;
    std::vector<std::string> events;
};

TEST_F(StreamTimerTest, TicksWithHalfToEvenSecondsThenCompletesWithANegativeTick) {
    UpdateAt(10.f);
    EXPECT_TRUE(ticks.empty());  // idle: nothing reported
    timer.Start(5.f);

    // Started at 10 for 5 seconds: at 12.5 the fraction is 2.5 / 5 = 0.5 and 2.5 rounds to 2,
    // while at 13.5 it is 1.5 that rounds to 2. The last row fits an end time of -1 when the tick
    // goes out: (-1 - 15.02) / 5 = -3.204.
    const struct {
        float clock, fraction;
        int seconds;
    } expected[] = {
        {11.f, 0.8f, 4}, {12.5f, 0.5f, 2}, {13.5f, 0.3f, 2}, {14.7f, 0.06f, 0}, {15.02f, -3.204f, -16}};
    for (const auto& e : expected) {
        SCOPED_TRACE(e.clock);
        UpdateAt(e.clock);
        ASSERT_FALSE(ticks.empty());
        EXPECT_NEAR(ticks.back().fraction, e.fraction, 1e-4);
        EXPECT_EQ(ticks.back().seconds, e.seconds);
    }
    // Completion came first on the last frame, then its tick.
    EXPECT_EQ(events, (std::vector<std::string>{"complete after 4 ticks"}));
    EXPECT_EQ(ticks.size(), 5u);

    UpdateAt(16.f);
    UpdateAt(17.f);
    EXPECT_EQ(ticks.size(), 5u);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(StreamTimerTest, TryExecuteRunsOnlyWhileIdleAndTimePassedWithoutUpdatesCounts) {
    int runs = 0;
    auto action = [&] { ++runs; };
    UpdateAt(1.f);
    timer.TryExecute(action);
    EXPECT_EQ(runs, 1);

    timer.Start(2.f);
    timer.TryExecute(action);  // dropped, not queued
    UpdateAt(2.f);
    timer.TryExecute(action);
    EXPECT_EQ(runs, 1);

    // Started at 1 for 2 seconds, the timer ends at 3; the clock jumps from 2 to 6 here.
    platform.SetStep(4.f);  // frames pass without Update: the end time is absolute
    engine.Frame();
    UpdateAt(6.f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_LT(ticks.back().fraction, 0.f);
    timer.TryExecute(action);
    EXPECT_EQ(runs, 2);
}

}  // namespace
