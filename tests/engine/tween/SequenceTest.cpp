/*
 * Runs tween sequences frame by frame and checks both the values they write and the exact frame in
 * which their callbacks fire. Tweens advance only while the engine runs frames, so each test
 * builds its sequence first, then runs a number of frames and samples. Expected values follow from
 * the frame step and the default ease, which has covered 1 - (1 - t)^2 of the way at time t.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"

using namespace engine;

namespace {

using SequenceTest = TweenFixture;

TEST_F(SequenceTest, IntervalsAndCallbacksFireInTheirFrames) {
    std::vector<std::pair<std::string, long>> calls;
    tw::Sequence::Create()
        .AppendInterval(1.f)
        .AppendCallback([&] { calls.emplace_back("callback", frame()); })
        .AppendInterval(6.f)
        .OnComplete([&] { calls.emplace_back("complete", frame()); });
    // Runs 80 frames past the end, so a callback that fired twice would show in the list.
    engine.RunFrames(500);
    using Calls = std::vector<std::pair<std::string, long>>;
    // At 60 frames a second the callback falls at 1 s, frame 60, and completion at 1 + 6 = 7 s,
    // frame 420.
    EXPECT_EQ(calls, (Calls{{"callback", 60}, {"complete", 420}}));
}

TEST_F(SequenceTest, JoinedTweensRunTogether) {
    mover.SetPosition({0, 0, 0});
    std::vector<long> completions;
    tw::Sequence::Create()
        .Append(tw::Move(mover, {4.f, 0, 0}, 0.5f))
        .Join(tw::Rotate(mover, {0, 0, 90.f}, 0.5f))
        .OnComplete([&] { completions.push_back(frame()); });
    engine.RunFrames(15);  // half the time: 3/4 of the way with the default ease
    EXPECT_NEAR(mover.position().x, 3.f, 1e-4f);
    EXPECT_NEAR(mover.eulerAngles().z, 67.5f, 1e-2f);
    engine.RunFrames(15);
    // Compared exactly: the last frame has to land on the target, not merely near it.
    EXPECT_EQ(mover.position(), glm::vec3(4.f, 0, 0));
    EXPECT_NEAR(mover.eulerAngles().z, 90.f, 1e-3f);
    EXPECT_EQ(completions, std::vector<long>{30});
}

TEST_F(SequenceTest, CarriesLeftoverTimeIntoTheNextStep) {
    platform.SetStep(0.1f);
    mover.SetPosition({0, 0, 0});
    std::vector<long> completions;
    tw::Sequence::Create()
        .Append(tw::MoveY(mover, 1.f, 0.25f).SetEase(tw::Ease::Linear))
        .Append(tw::MoveY(mover, 2.f, 0.25f).SetEase(tw::Ease::Linear))
        .OnComplete([&] { completions.push_back(frame()); });
    engine.RunFrames(3);  // 0.3 s: the second step is 0.05 s in, from where the first one ended
    // 0.05 of 0.25 s is a fifth of the way from 1 to 2. Dropping the leftover would leave y at 1
    // here.
    EXPECT_NEAR(mover.position().y, 1.2f, 1e-5f);
    engine.RunFrames(2);
    EXPECT_EQ(mover.position().y, 2.f);
    // Two steps of 0.25 s take five frames of 0.1 s; rounding each up to whole frames would take
    // six.
    EXPECT_EQ(completions, std::vector<long>{5});
}

TEST_F(SequenceTest, EndlessYoyoBlinksUntilKilledWithoutCompleting) {
    auto& label = engine.scene().CreateObject("label").AddComponent<Fader>();
    auto fade = [&](float to) {
        return tw::FloatTo(
            label, [&] { return label.alpha; }, [&](float a) { label.alpha = a; }, to, 0.5f);
    };
    bool completed = false;
    auto blink = tw::Sequence::Create()
                     .Append(fade(0.f))
                     .Append(fade(1.f))
                     .SetLoops(-1, tw::LoopType::Yoyo)
                     .OnComplete([&] { completed = true; });
    // One period is 1 s: 1 -> 0 -> 1, and the backward pass again 1 -> 0 -> 1.
    const std::pair<int, float> samples[] = {{15, 0.25f}, {30, 0.f}, {45, 0.75f}, {60, 1.f},
                                             {75, 0.75f}, {90, 0.f}, {120, 1.f},  {135, 0.25f}};
    // Samples hold absolute frame numbers, so each round runs only the difference. Frame 75 is
    // 0.25 s into the backward pass and shows the sequence at 0.75 s, the same 0.75 as frame 45; a
    // restart would show 0.25.
    int at = 0;
    for (auto [frames, alpha] : samples) {
        engine.RunFrames(frames - at);
        at = frames;
        EXPECT_NEAR(label.alpha, alpha, 1e-4f) << "frame " << frames;
    }
    blink.Kill();
    engine.RunFrames(60);
    // Killing leaves the value where the last frame put it, neither rewound nor moved to its end.
    EXPECT_NEAR(label.alpha, 0.25f, 1e-4f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(blink.IsActive());
    EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

TEST_F(SequenceTest, FiniteLoopsEndWhereTheirLastPassEnds) {
    for (auto type : {tw::LoopType::Restart, tw::LoopType::Yoyo}) {
        auto& fader = engine.scene().CreateObject("fader").AddComponent<Fader>();
        fader.alpha = 0.f;
        std::vector<long> completions;
        // The engine keeps counting frames across both loop types, so completion is measured from
        // here.
        const long start = frame();
        tw::FloatTo(
            fader, [&] { return fader.alpha; }, [&](float a) { fader.alpha = a; }, 1.f, 0.25f)
            .SetLoops(2, type)
            .OnComplete([&] { completions.push_back(frame() - start); });
        engine.RunFrames(16);  // just into the second pass
        // One frame into a pass of 15, a restart is at 1 - (14/15)^2 = 0.129, while the yoyo,
        // going back, is at 1 - (1/15)^2 = 0.996.
        EXPECT_NEAR(fader.alpha, type == tw::LoopType::Restart ? 0.129f : 0.996f, 1e-3f);
        engine.RunFrames(20);
        // The second yoyo pass runs backward, so it ends at the starting value.
        EXPECT_EQ(fader.alpha, type == tw::LoopType::Restart ? 1.f : 0.f);
        EXPECT_EQ(completions, std::vector<long>{30});
    }
    // A restarting sequence runs its callbacks again on every pass.
    int calls = 0;
    tw::Sequence::Create().AppendCallback([&] { ++calls; }).AppendInterval(0.25f).SetLoops(3);
    // Three passes of 0.25 s end at frame 45; the rest would expose a fourth call.
    engine.RunFrames(60);
    EXPECT_EQ(calls, 3);
}

}  // namespace
