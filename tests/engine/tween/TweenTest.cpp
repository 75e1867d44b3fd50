#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <cmath>
#include <tuple>
#include <vector>

#include "TweenFixture.h"

using namespace engine;

namespace {

TEST(EaseTest, ValuesAtFractions) {
    struct Case {
        tw::Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {tw::Ease::OutQuad, 0.f, 0.f},
        {tw::Ease::OutQuad, 0.25f, 0.4375f},
        {tw::Ease::OutQuad, 0.5f, 0.75f},
        {tw::Ease::OutQuad, 0.75f, 0.9375f},
        {tw::Ease::OutQuad, 1.f, 1.f},
        {tw::Ease::Linear, 0.3f, 0.3f},
        {tw::Ease::InQuad, 0.5f, 0.25f},
        {tw::Ease::InOutQuad, 0.25f, 0.125f},
        {tw::Ease::InOutQuad, 0.75f, 0.875f},
        {tw::Ease::InSine, 0.5f, 0.29289322f},
        {tw::Ease::InSine, 1.f, 1.f},
        {tw::Ease::OutSine, 0.5f, 0.70710677f},
        {tw::Ease::InOutSine, 0.25f, 0.14644662f},
        {tw::Ease::InCubic, 0.5f, 0.125f},
        {tw::Ease::OutCubic, 0.5f, 0.875f},
        {tw::Ease::InOutCubic, 0.25f, 0.0625f},
        {tw::Ease::InOutCubic, 0.75f, 0.9375f},
        {tw::Ease::InQuad, -1.f, 0.f},
        {tw::Ease::OutCubic, 2.f, 1.f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(tw::EaseValue(c.ease, c.t), c.expected, 1e-6f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
}

using MoveTest = TweenFixture;

TEST_F(MoveTest, LandsExactlyOnItsEndInTheFrameItsTimeIsUpAndCompletesOnce) {
    // The time scale a hair below 1 makes the 15 summed steps fall 2.5e-6 s short of 0.25 s: within
    // the tolerance. At 0.999 they fall 2.5e-4 s short and the move needs a 16th frame.
    for (auto [scale, expectedFrame] : {std::tuple{1.f, 15L}, {0.99999f, 15L}, {0.999f, 16L}}) {
        SCOPED_TRACE(scale);
        engine.clock().SetTimeScale(scale);
        mover.SetPosition({0, 0, 0});
        const glm::vec3 end{1.f, -2.f, 0.3f};
        std::vector<long> completions;
        long start = frame();
        auto move = tw::Move(mover, end, 0.25f).OnComplete([&] { completions.push_back(frame() - start); });
        engine.RunFrames(static_cast<int>(expectedFrame) - 1);
        EXPECT_TRUE(move.IsActive());
        EXPECT_TRUE(completions.empty());
        EXPECT_NE(mover.position(), end);
        engine.Frame();
        EXPECT_EQ(completions, std::vector<long>{expectedFrame});
        EXPECT_EQ(mover.position(), end);
        EXPECT_FALSE(move.IsActive());
        // The handle of a finished tween does nothing.
        move.Kill(true);
        move.OnComplete([&] { completions.push_back(-1); }).SetLoops(3);
        engine.RunFrames(20);
        EXPECT_EQ(completions.size(), 1u);
        EXPECT_EQ(mover.position(), end);
        EXPECT_EQ(engine.tweens().ActiveCount(), 0);
    }
}

TEST_F(MoveTest, UsesTheDefaultEaseAndReadsItsStartWhenItsDelayIsOver) {
    mover.SetPosition({0, 0, 0});
    auto move = tw::MoveX(mover, 10.f, 0.25f).SetDelay(0.25f);
    engine.RunFrames(5);
    EXPECT_EQ(mover.position().x, 0.f);
    mover.SetPosition({5.f, 1.f, 2.f});  // the start is read when the delay ends, not when made
    engine.RunFrames(10 + 8);            // delay over at frame 15, then 8 of 15 frames
    EXPECT_NEAR(move.Elapsed(), 23.f / 60, 1e-5f);
    const float eased = 1.f - (1.f - 8.f / 15) * (1.f - 8.f / 15);
    EXPECT_NEAR(mover.position().x, 5.f + 5.f * eased, 1e-4f);
    EXPECT_EQ(mover.position().y, 1.f);  // one axis only
    engine.RunFrames(7);
    EXPECT_EQ(mover.position(), glm::vec3(10.f, 1.f, 2.f));
    EXPECT_FALSE(move.IsActive());
}

TEST_F(MoveTest, RotatesTheShortWay) {
    mover.SetEulerAngles({0, 0, 350.f});
    tw::Rotate(mover, {0, 0, 10.f}, 0.5f).SetEase(tw::Ease::Linear);
    engine.RunFrames(15);  // halfway: 0 degrees, not 180
    EXPECT_TRUE(glm::all(glm::epsilonEqual(mover.up(), glm::vec3(0, 1, 0), 1e-4f)));
    engine.RunFrames(15);
    EXPECT_NEAR(mover.eulerAngles().z, 10.f, 1e-3f);
}

TEST_F(MoveTest, KillStopsWhereItStandsOrCompletes) {
    int completions = 0;
    mover.SetLocalScale({1, 1, 1});
    auto grow = tw::ScaleTo(mover, {3, 3, 3}, 1.f).OnComplete([&] { ++completions; });
    engine.RunFrames(10);
    grow.Kill();
    const glm::vec3 stopped = mover.localScale();
    engine.RunFrames(60);
    EXPECT_EQ(mover.localScale(), stopped);
    EXPECT_GT(stopped.x, 1.f);
    EXPECT_EQ(completions, 0);

    auto shrink = tw::ScaleTo(mover, {0.1f, 0.1f, 0.1f}, 1.f).OnComplete([&] { ++completions; });
    engine.RunFrames(10);
    shrink.Kill(true);
    EXPECT_EQ(mover.localScale(), glm::vec3(0.1f));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(shrink.IsActive());

    // A sequence killed with completion also lands its steps not yet started.
    mover.SetPosition({0, 0, 0});
    auto drop = tw::Sequence::Create()
                    .Append(tw::MoveY(mover, -0.5f, 0.25f))
                    .Append(tw::MoveY(mover, -5.f, 0.25f))
                    .OnComplete([&] { ++completions; });
    engine.RunFrames(3);
    drop.Kill(true);
    EXPECT_EQ(mover.position().y, -5.f);
    EXPECT_EQ(completions, 2);
    engine.RunFrames(30);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

TEST_F(MoveTest, PauseHoldsATweenUntilPlay) {
    mover.SetPosition({0, 0, 0});
    auto move = tw::MoveX(mover, 1.f, 0.25f).Pause();
    engine.RunFrames(30);
    EXPECT_EQ(mover.position().x, 0.f);
    EXPECT_TRUE(move.IsActive());
    move.Play();
    engine.RunFrames(15);
    EXPECT_EQ(mover.position().x, 1.f);
}

TEST_F(MoveTest, LaterTweenOnTheSameValueWins) {
    // A slide-in: a short move away and the real move start together on the same coordinate.
    mover.SetLocalPosition({-1080.f, 0, 0});
    int entered = 0;
    tw::LocalMoveX(mover, 2160.f, 0.05f);
    tw::LocalMoveX(mover, 0.f, 0.25f).OnComplete([&] { ++entered; });
    engine.RunFrames(3);  // the short move completes at 2160; the later one writes after it
    EXPECT_GT(mover.localPosition().x, 0.f);
    EXPECT_LT(mover.localPosition().x, 2160.f);
    engine.RunFrames(12);
    EXPECT_EQ(mover.localPosition().x, 0.f);
    EXPECT_EQ(entered, 1);
}

TEST_F(MoveTest, ATweenOnADestroyedObjectIsDroppedWithoutTouchingIt) {
    int completions = 0;
    int setsAfterDestroy = 0;
    bool destroyed = false;
    auto& fader = engine.scene().CreateObject("label").AddComponent<Fader>();
    Fader* raw = &fader;  // as UI code capturing `this` would: must never be used once destroyed
    tw::FloatTo(
        fader, [raw] { return raw->alpha; },
        [raw, &destroyed, &setsAfterDestroy](float a) {
            if (destroyed) ++setsAfterDestroy;
            raw->alpha = a;
        },
        0.f, 1.f)
        .OnComplete([&] { ++completions; });
    tw::Sequence::Create().Append(tw::MoveX(mover, 5.f, 1.f)).AppendInterval(1.f).OnComplete([&] {
        ++completions;
    });
    engine.RunFrames(5);
    EXPECT_EQ(engine.tweens().ActiveCount(), 2);
    engine.scene().Destroy(fader.gameObject());
    engine.scene().Destroy(object);
    engine.Frame();  // both are removed at the end of this frame
    destroyed = true;
    engine.RunFrames(120);
    EXPECT_EQ(setsAfterDestroy, 0);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine.tweens().ActiveCount(), 0);
}

TEST_F(MoveTest, TweensBeginToCountInTheFrameAfterTheOneTheyWereMadeIn) {
    // Made in a component update or in a tween callback, a tween counts from the next frame on: a
    // 0.1 s move made in frame N completes in frame N + 6 wherever in frame N it was made.
    struct Starter : Component {
        std::function<void()> once;
        void Update() override {
            if (once) std::exchange(once, nullptr)();
        }
    };
    mover.SetPosition({0, 0, 0});
    long secondMadeIn = -1;
    auto& starter = engine.scene().CreateObject("starter").AddComponent<Starter>();
    starter.once = [&] {
        tw::MoveX(mover, 1.f, 0.1f).SetEase(tw::Ease::Linear).OnComplete([&] {
            secondMadeIn = frame();
            tw::MoveX(mover, 2.f, 0.1f).SetEase(tw::Ease::Linear);
        });
    };
    engine.Frame();  // frame 1: made in a component update; it waits
    EXPECT_EQ(mover.position().x, 0.f);
    engine.Frame();
    EXPECT_NEAR(mover.position().x, 1.f / 6, 1e-5f);
    engine.RunFrames(5);  // completes at frame 7; the next move is made then but waits
    EXPECT_EQ(secondMadeIn, 7);
    EXPECT_EQ(mover.position().x, 1.f);
    engine.Frame();
    EXPECT_NEAR(mover.position().x, 1.f + 1.f / 6, 1e-5f);
    engine.RunFrames(5);
    EXPECT_EQ(mover.position().x, 2.f);
}

TEST_F(MoveTest, MistakesAreReported) {
    EXPECT_THROW(tw::MoveX(mover, 1.f, -0.1f), std::invalid_argument);
    EXPECT_THROW(tw::MoveX(mover, 1.f, NAN), std::invalid_argument);
    EXPECT_THROW(tw::MoveX(mover, 1.f, 0.1f).SetLoops(0), std::invalid_argument);
    auto running = tw::MoveX(mover, 1.f, 1.f);
    engine.Frame();
    EXPECT_THROW(tw::Sequence::Create().Append(running), std::logic_error);
    EXPECT_THROW(tw::Sequence::Create().Append(tw::MoveX(mover, 1.f, 1.f).SetLoops(-1)), std::logic_error);
    auto nested = tw::MoveX(mover, 2.f, 1.f);
    auto seq = tw::Sequence::Create().Append(nested);
    EXPECT_THROW(nested.Kill(), std::logic_error);
    EXPECT_THROW(seq.Append(nested), std::logic_error);
    EXPECT_THROW(seq.Append(seq), std::invalid_argument);
    engine.Frame();
    EXPECT_THROW(seq.AppendInterval(1.f), std::logic_error);  // already started
    EXPECT_THROW(tw::Sequence().AppendInterval(1.f), std::logic_error);
    EXPECT_NO_THROW(tw::Sequence().Kill());  // an empty handle does nothing
}

}  // namespace
