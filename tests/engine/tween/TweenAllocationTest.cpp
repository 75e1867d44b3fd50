// Counts heap allocations while the test switches counting on, to check the steady tween update.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "TweenFixture.h"

namespace {
bool g_counting = false;
long g_allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    if (g_counting) ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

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
    engine.tweens().Update(1.f / 60);  // takes in the new tweens
    g_allocations = 0;
    g_counting = true;
    for (int i = 0; i < 200; ++i) engine.tweens().Update(1.f / 60);  // tweens finish, the blink goes on
    g_counting = false;
    EXPECT_EQ(g_allocations, 0);
    EXPECT_EQ(engine.tweens().ActiveCount(), 1);
}

}  // namespace
