#include "play/HumanHand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PlayedGame.h"
#include "game/states/MultiplierState.h"
#include "game/states/PlayState.h"

using chowline::play::HumanHand;
using chowline::play::HumanLimits;

namespace {

constexpr float kStep = 1.f / 60.f;
constexpr float kPixelsPerCm = 100.f;
constexpr float kWidth = 1000.f;

// Where the finger is at each frame while the player wishes it at `wishX(t)` for `aim(t)`.
template <class Wish, class Aim>
std::vector<float> Track(HumanHand& hand, int frames, Wish wishX, Aim aim) {
    std::vector<float> xs;
    hand.Press(0.f, 500.f);
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) * kStep;
        xs.push_back(hand.Follow(t, wishX(t), aim(t), kWidth));
    }
    return xs;
}

TEST(HumanHandTest, TheFingerMovesOnlyAReactionTimeLateAndNoFasterThanItsSpeed) {
    HumanLimits limits;
    limits.reactionSeconds = 0.25f;
    limits.fingerSpeed = 12.f;  // 1200 pixels a second: 20 a frame
    limits.aimErrorMm = 0.f;
    HumanHand hand(limits, kPixelsPerCm, 1);
    // The wish jumps from 500 to 800 at 0.5 s.
    auto xs = Track(
        hand, 90, [](float t) { return t < 0.5f ? 500.f : 800.f; },
        [](float t) { return t < 0.5f ? 1u : 2u; });
    for (int i = 0; i < 90; ++i) {
        float t = static_cast<float>(i + 1) * kStep;
        if (t < 0.75f - 1e-4f) {
            EXPECT_EQ(xs[i], 500.f) << "at " << t << " s";
        }
        if (i > 0) {
            EXPECT_LE(std::abs(xs[i] - xs[i - 1]), 20.f + 1e-3f) << "at " << t << " s";
        }
    }
    EXPECT_GT(xs[45], 500.f);  // 0.767 s: on its way
    EXPECT_EQ(xs[89], 800.f);  // 1.5 s: there, 300 pixels in 15 frames
    EXPECT_LT(xs[50], 800.f);  // not sooner than the speed allows
}

TEST(HumanHandTest, EachAimIsOffByASeededErrorWithinItsBound) {
    HumanLimits limits;
    limits.reactionSeconds = 0.f;
    limits.fingerSpeed = 1000.f;
    limits.aimErrorMm = 2.f;  // 20 pixels
    // A new aim every 10 frames, always at 500: where the finger settles is the aim's error.
    auto settled = [&](std::uint64_t seed) {
        HumanHand hand(limits, kPixelsPerCm, seed);
        auto xs = Track(
            hand, 400, [](float) { return 500.f; },
            [](float t) { return static_cast<std::uintptr_t>(t / (10 * kStep)) + 1; });
        std::vector<float> errors;
        for (size_t i = 8; i < xs.size(); i += 10) errors.push_back(xs[i] - 500.f);
        return errors;
    };
    auto errors = settled(7);
    ASSERT_EQ(errors.size(), 40u);
    for (float e : errors) EXPECT_LE(std::abs(e), 20.f);
    auto [lo, hi] = std::minmax_element(errors.begin(), errors.end());
    EXPECT_LT(*lo, -5.f);  // spread over the bound, not stuck at one offset
    EXPECT_GT(*hi, 5.f);
    EXPECT_EQ(settled(7), errors);  // the same seed, the same errors
    EXPECT_NE(settled(8), errors);
    // One aim keeps its error while it lasts.
    HumanHand hand(limits, kPixelsPerCm, 3);
    auto xs = Track(
        hand, 60, [](float) { return 500.f; }, [](float) { return 5u; });
    EXPECT_EQ(xs[10], xs[59]);
}

TEST(HumanHandTest, TheFingerStaysOnTheScreen) {
    HumanLimits limits;
    limits.reactionSeconds = 0.f;
    limits.fingerSpeed = 1000.f;
    HumanHand hand(limits, kPixelsPerCm, 1);
    auto xs = Track(
        hand, 20, [](float t) { return t < 0.2f ? -300.f : 5000.f; }, [](float) { return 1u; });
    EXPECT_EQ(xs[5], 0.f);
    EXPECT_EQ(xs[19], kWidth);
}

TEST(HumanHandTest, TapsStartAReactionTimeLateAndKeepTheAskedRateOnAverage) {
    HumanLimits limits;
    limits.reactionSeconds = 0.25f;
    limits.tapRate = 6.f;
    HumanHand hand(limits, kPixelsPerCm, 4);
    hand.StartTapping(1.f);
    std::vector<float> taps;
    for (int i = 60; i <= 60 + 60 * 30; ++i) {
        float t = static_cast<float>(i) * kStep;
        if (hand.TapDue(t)) taps.push_back(t);
    }
    ASSERT_FALSE(taps.empty());
    EXPECT_NEAR(taps.front(), 1.25f, kStep);
    const float rate = static_cast<float>(taps.size() - 1) / (taps.back() - taps.front());
    EXPECT_NEAR(rate, 6.f, 0.1f);
    std::vector<float> gaps;
    for (size_t i = 1; i < taps.size(); ++i) gaps.push_back(taps[i] - taps[i - 1]);
    auto [lo, hi] = std::minmax_element(gaps.begin(), gaps.end());
    EXPECT_LT(*hi - *lo, 0.4f / 6.f + 2 * kStep);  // jittered, but within a fifth of the interval
    EXPECT_GT(*hi - *lo, kStep);                   // and not a metronome
}

// The human-like player in the real game: the finger keeps to its speed on the screen; its bonus taps come at
// its rate, not the built-in ten.
TEST(HumanHandTest, TheHumanLikePlayerKeepsToItsLimitsInTheGame) {
    chowline::play::RunOptions options;
    options.autoplay = true;
    HumanLimits limits;
    limits.fingerSpeed = 5.f;
    options.human = limits;
    played::PlayedGame game(options);
    const float maxStep = 5.f * engine::Engine::Get().platform().Dpi() / 2.54f * kStep;
    float last = -1.f, moved = 0.f;
    long pressFrame = -1;
    int taps = 0;
    float bonusStart = -1.f, lastTap = -1.f;
    while (!game.Is<chowline::MultiplierState>() || game.time() - bonusStart < 3.f) {
        ASSERT_TRUE(game.Frame());
        const engine::PointerState& p = engine::Engine::Get().platform().Pointer();
        if (game.Is<chowline::PlayState>() && p.held) {
            if (p.down) pressFrame = game.frame();
            if (last >= 0.f && pressFrame >= 0) {
                EXPECT_LE(std::abs(p.position.x - last), maxStep + 1e-2f) << "frame " << game.frame();
                moved += std::abs(p.position.x - last);
            }
            last = p.position.x;
        }
        if (game.Is<chowline::MultiplierState>()) {
            if (bonusStart < 0.f) bonusStart = game.time();
            if (p.down) {
                ++taps;
                lastTap = game.time();
            }
        }
        ASSERT_LT(game.time(), 300.f);
    }
    EXPECT_GT(moved, 200.f);  // it did steer
    // About 6 a second from a reaction time in: 16 in 2.75 s, give or take the jitter.
    EXPECT_GE(taps, 14);
    EXPECT_LE(taps, 18);
    EXPECT_GT(lastTap, bonusStart);
}

}  // namespace
