/*
 * Checks how the head's eating events turn into animator states, layer weights, speed and the
 * IsMultiplierState flag. The tests call HeadAnimation and read the result back from a real
 * Animator on a headless engine. Layers are addressed by their index in the controller from
 * MakeHeadController: 0 mouth, 1 cheeks, 2 disgust, 3 face, 4 end, 5 neck; reordering them there
 * breaks the numbers used here.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/head/HeadAnimation.h"
#include "game/head/HeadTestController.h"

using namespace chowline;

namespace {

class HeadAnimationTest : public ::testing::Test {
protected:
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    engine::Animator& animator =
        engine.scene().CreateObject("Head").AddComponent<engine::Animator>(test::MakeHeadController());
    HeadAnimation anim{animator, 0.8f};
};

TEST_F(HeadAnimationTest, NeckWeightFollowsTheWeightGainedUpToTheFixedClamp) {
    HeadAnimation generous{animator, 1.f};  // a larger maximum does not lift the clamp
    const struct {
        // The neck is weight / target, at most 0.8: 45 of 100 gives 0.45, while 95 of 100 would be
        // 0.95 and is held at 0.8.
        int weight, target;
        float neck;
    } cases[] = {{45, 100, 0.45f}, {95, 100, 0.8f}, {100, 100, 0.8f}, {0, 100, 0.f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.weight);
        generous.StartChewingAnimation(c.weight, c.target);
        EXPECT_FLOAT_EQ(animator.GetLayerWeight(5), c.neck);
    }
}

TEST_F(HeadAnimationTest, BitesRestartTheirStatesFromTheStartOnTheirLayers) {
    engine.Frame();
    // Joy is put halfway first, since a restart of a state that is already playing shows only in
    // its time.
    animator.Play("Joy", 3, 0.5f);
    anim.StartChewingAnimation(10, 100);
    anim.StartPleasureAnimation();
    EXPECT_EQ(animator.CurrentState(0), "ClosingMouth");
    EXPECT_EQ(animator.CurrentState(1), "StuffingCheeks");
    EXPECT_EQ(animator.CurrentState(3), "Joy");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(3), 0.f);  // restarted, not kept at 0.5

    anim.StartPoisoningAnimation();
    EXPECT_EQ(animator.CurrentState(3), "Frown");
    EXPECT_EQ(animator.CurrentState(2), "Disgust");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(2), 0.f);
}

TEST_F(HeadAnimationTest, SpeedsAreSetFromTheBaseNeverAccumulated) {
    const struct {
        const char* call;
        std::function<void(HeadAnimation&)> run;
        float speed;
    } cases[] = {
        {"stage 4", [](HeadAnimation& a) { a.OnCompleteStage(4); }, 1.4f},
        {"stage 3 after 4", [](HeadAnimation& a) { a.OnCompleteStage(3); }, 1.3f},
        {"meter 10", [](HeadAnimation& a) { a.DoChewingMultiplierAnimation(10.f); }, 3.f},
        {"meter 11", [](HeadAnimation& a) { a.DoChewingMultiplierAnimation(11.f); }, 3.2f},
        {"bonus phase begins", [](HeadAnimation& a) { a.ToggleMultiplierStateWeight(); }, 1.f},
    };
    // The cases share one `anim` and run in order, so a speed built on the last one would show:
    // stage 3 after stage 4 gives 1 + 0.3, not 1.4 + 0.3. Meter 10 gives 1 + 10 * 0.2 = 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        c.run(anim);
        EXPECT_FLOAT_EQ(animator.speed(), c.speed);
    }
    EXPECT_TRUE(animator.GetBool("IsMultiplierState"));

    // The base is the speed at construction.
    animator.SetSpeed(2.f);
    HeadAnimation fast{animator, 0.8f};
    // The stage scales the base: 2 * (1 + 0.5) = 3.
    fast.OnCompleteStage(5);
    EXPECT_FLOAT_EQ(animator.speed(), 3.f);
    EXPECT_FLOAT_EQ(fast.AnimatorBaseSpeed(), 2.f);
}

TEST_F(HeadAnimationTest, TapsKeepTheChewingStatesRunningWhereTheyAre) {
    engine.Frame();
    anim.DoChewingMultiplierAnimation(1.f);
    EXPECT_EQ(animator.CurrentState(0), "Chewing");
    EXPECT_EQ(animator.CurrentState(1), "StuffingCheeks");
    EXPECT_EQ(animator.CurrentState(3), "Joy");
    engine.RunFrames(10);
    const float mouth = animator.NormalizedTime(0);
    EXPECT_GT(mouth, 0.f);
    anim.DoChewingMultiplierAnimation(2.f);
    // No frame has run since `mouth` was read, so an equal time means the tap did not restart the
    // state.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), mouth);
}

TEST_F(HeadAnimationTest, EndStateToggleSwitchesTheEndLayerOnThenOff) {
    animator.SetBool("IsMultiplierState", true);
    // The end layer starts at weight 0, so the first toggle turns it on and also clears the flag.
    anim.ToggleEndStateWeight();
    EXPECT_FALSE(animator.GetBool("IsMultiplierState"));
    EXPECT_EQ(animator.GetLayerWeight(4), 1.f);

    animator.SetBool("IsMultiplierState", true);
    anim.ToggleEndStateWeight();
    EXPECT_EQ(animator.GetLayerWeight(4), 0.f);
    EXPECT_TRUE(animator.GetBool("IsMultiplierState"));  // untouched on the way off

    anim.StartHappyAnimation();
    EXPECT_EQ(animator.CurrentState(4), "HappyFace");
}

}  // namespace
