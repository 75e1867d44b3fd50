/*
 * Checks how an animator turns layered clips into local transform values, frame by frame, on a
 * headless engine with a fixed step of 0.25 s. A test builds clips, hands them with states and
 * transitions to a controller on Head, runs frames, then reads the layer's state and time or the
 * pose of the objects. After Play or SetLayerWeight the tests run a frame before they check the
 * pose. Expectations build on the time already elapsed in the same test, so adding or removing a
 * frame shifts the numbers after it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// A clip whose one curve rises linearly from `from` at 0 to `to` at `duration`.
std::shared_ptr<AnimationClip> Ramp(const std::string& name, float duration, bool looping,
                                    const std::string& path, AnimChannel channel, float from, float to) {
    auto clip = std::make_shared<AnimationClip>(name, duration, looping);
    // The last key sits exactly at the clip's end, so the value follows normalized time directly:
    // a 2 s ramp from 10 to 12 gives 11.25 at 0.625.
    clip->AddCurve(path, channel, {{0.f, from}, {duration, to}});
    return clip;
}

// E comes first so that callers name only the exception type and F is deduced. Only E is caught:
// an exception of another type leaves the helper and fails the test. Both checks here are
// non-fatal, so one wrong message does not hide the cases after it.
template <class E, class F>
void ExpectThrowNaming(F&& f, const std::string& name) {
    try {
        f();
        ADD_FAILURE() << "nothing thrown; expected an error naming " << name;
    } catch (const E& e) {
        EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
}

// The unsigned difference of two angles in degrees, 0 to 180.
float AngleBetween(float a, float b) {
    // The remainder removes whole turns, and the next line takes the shorter way round: 350 and 10
    // differ by 340, which becomes 20. An angle read back as 359.999 therefore still counts as
    // close to 0.
    float d = std::fmod(std::fabs(a - b), 360.f);
    return d > 180.f ? 360.f - d : d;
}

// Quarter-second frames keep the clip times exact. Head -> Jaw -> Tip.
class AnimatorTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the engine needs the platform, the objects
    // need the engine's scene, and each child needs its parent's transform. Keep that order.
    HeadlessPlatform platform{{}, 0.25f};
    Engine engine{platform, 1};
    GameObject& head = engine.scene().CreateObject("Head");
    GameObject& jaw = engine.scene().CreateObject("Jaw", &head.transform());
    GameObject& tip = engine.scene().CreateObject("Tip", &jaw.transform());

    // The animator sits on Head, and clip paths start from there: an empty path is Head itself,
    // "Jaw" its child and "Jaw/Tip" the grandchild.
    Animator& Make(std::vector<AnimatorLayer> layers, std::vector<AnimatorParameter> parameters = {}) {
        return head.AddComponent<Animator>(
            std::make_shared<AnimatorController>("HeadController", std::move(layers), std::move(parameters)));
    }
    float JawX() const { return jaw.transform().localPosition().x; }
};

struct PlayCase {
    const char* label;
    const char* state;
    float normalizedTime;
    float expectedNormalized;  // after one more frame
    float expectedJawX;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// PlayCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const PlayCase& c, std::ostream* os) {
    *os << c.label;
}

class AnimatorPlayTest : public AnimatorTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(AnimatorPlayTest, PlayRestartsOrKeepsTheStateTime) {
    // "A" poses the jaw at x = time, "B" at x = 10 + time; both last 2 s. "A" has run 0.5 s.
    auto& animator =
        Make({{.name = "Mouth",
               .defaultState = "A",
               .states = {
                   {.name = "A", .clip = Ramp("a", 2.f, false, "Jaw", AnimChannel::PositionX, 0.f, 2.f)},
                   {.name = "B", .clip = Ramp("b", 2.f, false, "Jaw", AnimChannel::PositionX, 10.f, 12.f)},
               }}});
    // Two frames are 0.5 s of a 2 s clip, hence 0.25. The check is fatal because the cases below
    // are worked out from this starting point.
    engine.RunFrames(2);
    ASSERT_FLOAT_EQ(animator.NormalizedTime(0), 0.25f);

    const PlayCase& c = GetParam();
    animator.Play(c.state, 0, c.normalizedTime);
    engine.Frame();
    EXPECT_EQ(animator.CurrentState(0), c.state);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), c.expectedNormalized);
    EXPECT_FLOAT_EQ(JawX(), c.expectedJawX);
}

// One more frame adds 0.25 / 2 = 0.125 to the start time. Keeping the time of "A" gives 0.25 +
// 0.125 = 0.375, or x = 0.75. "B" was not playing, so KeepTime has nothing to keep and it starts
// at 0. From 0.5 it reaches 0.625, which is 1.25 s and x = 11.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorPlayTest,
    ::testing::Values(PlayCase{"CurrentKeepsTime", "A", Animator::KeepTime, 0.375f, 0.75f},
                      PlayCase{"CurrentRestarts", "A", 0.f, 0.125f, 0.25f},
                      PlayCase{"OtherStartsAtZero", "B", Animator::KeepTime, 0.125f, 10.25f},
                      PlayCase{"OtherFromHalfWay", "B", 0.5f, 0.625f, 11.25f}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AnimatorTest, LayersOverrideTheirChannelsBlendedByWeight) {
    jaw.transform().SetLocalPosition({1.f, 0.f, 3.f});
    tip.transform().SetLocalEulerAngles({0.f, 0.f, -10.f});  // read back as 350
    auto base = std::make_shared<AnimationClip>("base", 1.f, true);
    // A single key makes a constant curve, so the results below do not depend on how much time has
    // passed.
    base->AddCurve("Jaw", AnimChannel::PositionY, {{0.f, 2.f}});
    base->AddCurve("", AnimChannel::ScaleX, {{0.f, 2.f}});
    auto over = std::make_shared<AnimationClip>("over", 1.f, true);
    over->AddCurve("Jaw", AnimChannel::PositionY, {{0.f, 6.f}});
    over->AddCurve("Jaw/Tip", AnimChannel::EulerZ, {{0.f, 10.f}});
    auto& animator =
        Make({{.name = "Base", .defaultState = "Base", .states = {{.name = "Base", .clip = base}}},
              {.name = "Over",
               .defaultWeight = 0.5f,
               .defaultState = "Over",
               .states = {{.name = "Over", .clip = over}}}});

    engine.Frame();
    EXPECT_FLOAT_EQ(jaw.transform().localPosition().y, 4.f);  // half-way from the base layer's 2 to 6
    EXPECT_FLOAT_EQ(head.transform().localScale().x, 2.f);
    // Angles blend the short way round: half-way from 350 to 10 is 0, not 180.
    EXPECT_NEAR(AngleBetween(tip.transform().localEulerAngles().z, 0.f), 0.f, 1e-3f);
    // Channels no clip animates stay with whoever set them.
    EXPECT_FLOAT_EQ(jaw.transform().localPosition().x, 1.f);
    // The jaw's x and z have no curve, so these values must outlive the next frame, while the y of
    // 0 is overwritten by the base layer's 2.
    jaw.transform().SetLocalPosition({5.f, 0.f, 3.f});

    animator.SetLayerWeight(1, 0.f);
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(1), 0.f);
    engine.Frame();
    EXPECT_FLOAT_EQ(jaw.transform().localPosition().y, 2.f);
    // No base curve drives the tip, so the layer blends from the pose it had before animation.
    // Blending from the previous frame's result would leave it at 0 here.
    EXPECT_NEAR(AngleBetween(tip.transform().localEulerAngles().z, 350.f), 0.f, 1e-3f);  // its rest pose
    EXPECT_FLOAT_EQ(jaw.transform().localPosition().x, 5.f);
    EXPECT_FLOAT_EQ(jaw.transform().localPosition().z, 3.f);
}

TEST_F(AnimatorTest, LoopingClipWrapsAndOneShotHoldsItsLastFrame) {
    auto loop = Ramp("loop", 1.f, true, "Jaw", AnimChannel::PositionX, 0.f, 10.f);
    auto once = Ramp("once", 1.f, false, "Jaw/Tip", AnimChannel::PositionX, 0.f, 10.f);
    auto& animator =
        Make({{.name = "Loop", .defaultState = "Loop", .states = {{.name = "Loop", .clip = loop}}},
              {.name = "Once", .defaultState = "Once", .states = {{.name = "Once", .clip = once}}}});
    // The looping clip is sampled at 1.25 - 1 = 0.25 s, so x = 2.5, and the other stays at its end
    // value of 10. Normalized time is not wrapped or clamped for either of them.
    engine.RunFrames(5);  // 1.25 s
    EXPECT_FLOAT_EQ(JawX(), 2.5f);
    EXPECT_FLOAT_EQ(tip.transform().localPosition().x, 10.f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), 1.25f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(1), 1.25f);
}

TEST_F(AnimatorTest, AnimatorAndStateSpeedsScaleTime) {
    auto clip = Ramp("ramp", 1.f, true, "Jaw", AnimChannel::PositionX, 0.f, 1.f);
    auto& animator = Make(
        {{.name = "Slow", .defaultState = "Slow", .states = {{.name = "Slow", .clip = clip, .speed = 0.5f}}},
         {.name = "Plain", .defaultState = "Plain", .states = {{.name = "Plain", .clip = clip}}}});
    EXPECT_FLOAT_EQ(animator.speed(), 1.f);
    animator.SetSpeed(2.f);
    engine.RunFrames(2);  // 0.5 s
    // The two speeds multiply: 0.5 s * 2 * 0.5 is 0.5 of the 1 s clip, and the state with the
    // default speed gets 0.5 * 2 = 1.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), 0.5f);
    EXPECT_FLOAT_EQ(animator.NormalizedTime(1), 1.f);
}

TEST_F(AnimatorTest, TransitionsFollowABoolAndCanWaitForTheClipToEnd) {
    auto clip = Ramp("ramp", 0.5f, false, "Jaw", AnimChannel::PositionX, 0.f, 1.f);
    auto& animator =
        Make({{.name = "Mouth",
               .defaultState = "Idle",
               .states = {{.name = "Idle", .clip = clip},
                          {.name = "Chew", .clip = clip},
                          {.name = "Happy", .clip = clip}},
               .transitions =
                   {{.from = "", .to = "Happy", .parameter = "Party", .value = true},
                    {.from = "Chew", .to = "Idle", .parameter = "Party", .value = false, .afterEnd = true}}}},
             {{.name = "Party", .defaultValue = false}});
    // "Idle" is the default state, so "Chew" has to be started by hand. Party is false from the
    // start, which leaves the clip's end as the only thing its transition waits for. One frame is
    // half of the 0.5 s clip.
    animator.Play("Chew", 0, 0.f);
    engine.Frame();
    EXPECT_EQ(animator.CurrentState(0), "Chew");  // half-way: waits for the end
    engine.Frame();
    EXPECT_EQ(animator.CurrentState(0), "Idle");
    // The new state begins at 0 and takes no time from the frame that entered it.
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), 0.f);

    animator.SetBool("Party", true);
    EXPECT_TRUE(animator.GetBool("Party"));
    engine.Frame();
    EXPECT_EQ(animator.CurrentState(0), "Happy");
    engine.Frame();
    EXPECT_EQ(animator.CurrentState(0), "Happy");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), 0.5f);  // the any-state transition does not restart it
}

TEST_F(AnimatorTest, AuthoringErrorsNameWhatIsMissing) {
    auto clip = Ramp("ramp", 1.f, false, "Jaw", AnimChannel::PositionX, 0.f, 1.f);
    auto& animator = Make({{.name = "Mouth", .defaultState = "A", .states = {{.name = "A", .clip = clip}}}},
                          {{.name = "Flag"}});
    // Lookups on a live animator throw out_of_range, for an unknown name as well as for a layer
    // index past the end or below zero.
    ExpectThrowNaming<std::out_of_range>([&] { animator.Play("Chewing", 0, 0.f); }, "'Chewing'");
    ExpectThrowNaming<std::out_of_range>([&] { animator.Play("A", 3, 0.f); }, "no layer 3");
    ExpectThrowNaming<std::out_of_range>([&] { animator.SetLayerWeight(-1, 1.f); }, "no layer -1");
    ExpectThrowNaming<std::out_of_range>([&] { animator.SetBool("IsMultiplierState", true); },
                                         "'IsMultiplierState'");
    ExpectThrowNaming<std::out_of_range>([&] { (void)animator.CurrentState(1); }, "no layer 1");

    // Mistakes inside the authored data throw invalid_argument as soon as the clip or controller
    // is built, before any object uses it.
    ExpectThrowNaming<std::invalid_argument>(
        [&] {
            AnimatorController(
                "C", {{.name = "Mouth", .defaultState = "Missing", .states = {{.name = "A", .clip = clip}}}});
        },
        "'Missing'");
    ExpectThrowNaming<std::invalid_argument>(
        [&] {
            AnimatorController("C", {{.name = "Mouth",
                                      .states = {{.name = "A", .clip = clip}},
                                      .transitions = {{.to = "A", .parameter = "Nope"}}}});
        },
        "'Nope'");
    ExpectThrowNaming<std::invalid_argument>(
        [&] {
            // Two keys at the same time, 0.5, are refused, and the message names the channel by
            // its property, localScale.y.
            AnimationClip("bad", 1.f, false).AddCurve("Jaw", AnimChannel::ScaleY, {{0.5f, 0.f}, {0.5f, 1.f}});
        },
        "localScale.y");

    // A clip that animates a child the object does not have fails when the animator starts.
    auto stray = Ramp("stray", 1.f, false, "Jaw/Nose", AnimChannel::PositionX, 0.f, 1.f);
    // The vector type is spelled out because make_shared cannot deduce a type from a bare braced
    // list.
    engine.scene().CreateObject("Stray").AddComponent<Animator>(std::make_shared<AnimatorController>(
        "C", std::vector<AnimatorLayer>{{.name = "Mouth", .states = {{.name = "A", .clip = stray}}}}));
    // Adding the component does not throw. The path is resolved in the first frame, and the error
    // comes out through Frame.
    ExpectThrowNaming<std::runtime_error>([&] { engine.Frame(); }, "'Jaw/Nose'");
}

}  // namespace
