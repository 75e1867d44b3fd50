#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "game/states/StatesFixture.h"

using namespace states_test;

namespace {

class MultiplierStateTest : public StatesTest {
protected:
    // Play, then a bite that reaches the 100 kg target; returns when the bonus phase's own entry
    // work has run.
    void StartBonus() {
        EnterGame();
        Frames(30);
        head->Eat(Food(100));
        EXPECT_EQ(Current(), &Panel<MultiplierState>());
        Frames(15);
    }
    const std::string& TapsText() const { return Label("Taps").text(); }
};

TEST_F(MultiplierStateTest, TheScoreIsTheHeadWeightTimesTheBestTapFigure) {
    result->Score = 77;  // the previous level's
    StartBonus();
    EXPECT_EQ(result->Score, 0);
    EXPECT_EQ(TapsText(), "0 taps");
    EXPECT_TRUE(animator->GetBool("IsMultiplierState"));

    Taps(60, 0.1);  // the n-th tap's figure is n / 12
    EXPECT_EQ(result->Score, 500);
    EXPECT_EQ(TapsText(), "60 taps");
    Taps(10, 0.1);
    EXPECT_EQ(result->Score, 583);  // 100 x 5.8333
    Tap(0.5);                       // slower: 71 / 0.5 / 120 is no new best
    EXPECT_EQ(result->Score, 583);
    EXPECT_EQ(TapsText(), "71 taps");
}

TEST_F(MultiplierStateTest, WithoutTapsThePhaseEndsAfterItsDisplayTimeWithScoreZero) {
    auto& bonus = Panel<MultiplierState>();
    EXPECT_FLOAT_EQ(bonus.DisplayTime(), 7.f);
    EXPECT_EQ(bonus.TargetCPS(), 120);
    EXPECT_FLOAT_EQ(bonus.SmoothSpeed(), 5.f);
    bonus.SetDisplayTime(2.f);
    StartBonus();
    Frames(119);
    EXPECT_EQ(Current(), &bonus);
    Frames(1);
    EXPECT_EQ(Current(), &Panel<CompleteState>());
    EXPECT_EQ(result->Score, 0);
    EXPECT_EQ(TapsText(), "0 taps");

    EXPECT_THROW(bonus.SetDisplayTime(-1.f), std::invalid_argument);
    EXPECT_THROW(bonus.SetTargetCPS(0), std::invalid_argument);
    EXPECT_THROW(bonus.SetSmoothSpeed(std::nanf("")), std::invalid_argument);
}

TEST_F(MultiplierStateTest, ATapAtTheClockReadingOfThePhaseStartGivesTheLargestScore) {
    StartBonus();
    Tap(0.0);  // an infinite figure: the score saturates instead of an undefined conversion
    EXPECT_EQ(result->Score, std::numeric_limits<std::int32_t>::max());
}

TEST_F(MultiplierStateTest, TheArrowEasesTowardsTheAngleOfTheWholeMeter) {
    StartBonus();
    engine::Transform& arrow = Object("Arrow").transform();
    EXPECT_NEAR(AngleZ(arrow), 90.f, 1e-3f);
    Frames(1);  // meter 0 aims at +86; 5 per second over a 60th of a second is a twelfth of the way
    EXPECT_NEAR(AngleZ(arrow), 90.f - 4.f / 12.f, 1e-3f);

    Panel<MultiplierState>().SetSmoothSpeed(1000.f);  // the factor clamps to 1: it lands each frame
    Taps(5, 0.1);
    EXPECT_NEAR(AngleZ(arrow), -4.f, 1e-3f);
    Taps(6, 0.1);  // the meter reads 11
    EXPECT_NEAR(AngleZ(arrow), -86.f, 1e-3f);

    struct Case {
        int meter, angle;
    };
    for (Case c :
         {Case{0, 86}, Case{1, 68}, Case{4, 14}, Case{5, -4}, Case{9, -76}, Case{10, -86}, Case{11, -86}})
        EXPECT_EQ(MultiplierState::TargetAngle(c.meter), c.angle) << c.meter;
}

TEST_F(MultiplierStateTest, ASecondBonusPhaseStartsAgainFromZeroTaps) {
    auto& teeth = *head->gameObject().GetComponentInChildren<engine::MeshRenderer>(true);
    teeth.SetEnabled(false);
    const size_t idle = taps->ClickMeter.Count();
    StartBonus();
    Taps(3, 0.1);
    EXPECT_EQ(TapsText(), "3 taps");

    ButtonOf<ContinueGameButton>().Hit();  // the phase is left
    Tap(0.1);                              // still heard during the slide-out
    EXPECT_EQ(TapsText(), "4 taps");
    Frames(14);
    EXPECT_FALSE(Panel<MultiplierState>().gameObject().activeSelf());
    EXPECT_TRUE(teeth.enabled()) << "the head has left the bonus phase";
    EXPECT_EQ(taps->ClickMeter.Count(), idle);

    head->CompleteProgress.Invoke(100);  // the next target reached
    Frames(15);
    EXPECT_EQ(TapsText(), "0 taps");
    EXPECT_EQ(result->Score, 0);
    Tap(0.1);
    EXPECT_EQ(TapsText(), "1 taps");
}

TEST_F(MultiplierStateTest, TheTapFastPromptPulsesBetweenFullAndHalfAlpha) {
    StartBonus();
    auto& bonus = Panel<MultiplierState>();
    engine::ui::Label& prompt = Label("TapFast");
    struct Step {
        int frames;
        float alpha;
    };
    // From full alpha: 0.5 at the period's start, then half-way (9 frames = 0.15 s) back to 1 from
    // below 0.99; past 0.3 s a new period starts, at 1 from below 0.99 and at 0.5 from full.
    for (Step s : {Step{0, 0.5f}, Step{9, 0.75f}, Step{10, 1.f}, Step{0, 0.5f}}) {
        Frames(s.frames);
        bonus.TwistTextAlpha();
        EXPECT_NEAR(prompt.alpha(), s.alpha, 1e-4f);
    }
}

}  // namespace
