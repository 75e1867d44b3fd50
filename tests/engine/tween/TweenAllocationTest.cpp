// Counts heap allocations while the test switches counting on, to check the steady tween update.
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "support/AllocationCounter.h"

namespace {

using TweenAllocationTest = TweenFixture;

TEST_F(TweenAllocationTest, SteadyUpdateDoesNotAllocate) {
    auto& fader = engine.scene().CreateObject("label").AddComponent<Fader>();
    for (int i = 0; i < 20; ++i) tw::MoveX(mover, static_cast<float>(i), 0.5f + 0.1f * i);
    tw::Sequence::Create()
        .Append(tw::FloatTo(
            fader, [&] { return fader.alpha; }, [&](float a) { fader.alpha = a; }, 0.f, 0.5f))
        .Append(tw::FloatTo(
            fader, [&] { return fader.alpha; }, [&](float a) { fader.alpha = a; }, 1.f, 0.5f))
        .AppendCallback([] {})
        .SetLoops(-1, tw::LoopType::Yoyo);
    engine.tweens().BeginFrame();
    engine.tweens().Update(1.f / 60);  // takes in the new tweens
    if (!testsupport::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns operator new";
    testsupport::CountAllocations counter;
    for (int i = 0; i < 200; ++i) engine.tweens().Update(1.f / 60);  // tweens finish, the blink goes on
    EXPECT_EQ(counter.Count(), 0);
    EXPECT_EQ(engine.tweens().ActiveCount(), 1);
}

}  // namespace
