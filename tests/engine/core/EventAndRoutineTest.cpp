/*
 * Exercises event subscription and routine waits through what a caller can observe. The event
 * tests raise an Event<int> directly and compare the order of the calls recorded. The routine
 * tests start a coroutine on a component in a headless engine and step frames of 0.1 s by hand, so
 * the times it records show in which frame each wait ended.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

TEST(EventTest, HandlersRunInOrderAndMayUnsubscribeWhileRaising) {
    Event<int> e;
    std::vector<int> calls;
    EventToken second = 0;
    e.Subscribe([&](int v) {
        calls.push_back(v * 10 + 1);
        e.Unsubscribe(second);  // removing a later handler takes effect from the next raise
    });
    // The first handler captured this variable by reference, so it sees the real token once
    // raised. The first raise gives 11 and 12, the second only 21.
    second = e.Subscribe([&](int v) { calls.push_back(v * 10 + 2); });
    e(1);
    e(2);
    EXPECT_EQ(calls, (std::vector<int>{11, 12, 21}));
}

TEST(EventTest, SnapshotKeepsTheHandlersOfThatMoment) {
    Event<int> e;
    std::vector<int> calls;
    auto early = e.Subscribe([&](int v) { calls.push_back(v); });
    auto snap = e.Snapshot();
    e.Subscribe([&](int v) { calls.push_back(-v); });  // joins the event, not the snapshot
    e.Unsubscribe(early);                              // leaves the event, not the snapshot
    snap(5);
    EXPECT_EQ(calls, (std::vector<int>{5}));
    e(7);
    EXPECT_EQ(calls, (std::vector<int>{5, -7}));
}

struct Host : Component {};

// The second wait counts from the frame that resumed the first, so lateness carries over. `when`
// must outlive the routine, which writes to it after each wait.
Routine WaitThen(float seconds, std::vector<float>* when) {
    co_await WaitForSeconds{seconds};
    when->push_back(Time::time());
    co_await WaitForSeconds{seconds};
    when->push_back(Time::time());
}

class RoutineTest : public ::testing::Test {
protected:
    // Members are destroyed in reverse order, so the engine goes before the platform it was given.
    HeadlessPlatform platform{{}, 0.1f};
    Engine engine{platform, 1};
    Host& host = engine.scene().CreateObject("host").AddComponent<Host>();
};

TEST_F(RoutineTest, WaitsGameTimeAndResumesInTheFrameTheWaitIsOver) {
    std::vector<float> when;
    auto h = host.StartRoutine(WaitThen(0.25f, &when));
    EXPECT_TRUE(h.IsRunning());
    engine.RunFrames(2);  // t = 0.2
    EXPECT_TRUE(when.empty());
    engine.Frame();  // t = 0.3
    ASSERT_EQ(when.size(), 1u);
    EXPECT_NEAR(when[0], 0.3f, 1e-5);
    engine.RunFrames(3);  // resumes at t = 0.6 (0.3 + 0.25 = 0.55)
    ASSERT_EQ(when.size(), 2u);
    EXPECT_NEAR(when[1], 0.6f, 1e-5);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(RoutineTest, TimeScaleSlowsTheWait) {
    std::vector<float> when;
    engine.clock().SetTimeScale(0.5f);
    host.StartRoutine(WaitThen(0.25f, &when));
    // Five frames of 0.1 s at half speed just end the first wait; the second would last until 0.5.
    engine.RunFrames(5);  // game time 0.25
    EXPECT_EQ(when.size(), 1u);
}

TEST_F(RoutineTest, StoppedOrDeactivatedRoutinesNeverResume) {
    std::vector<float> when;
    auto h = host.StartRoutine(WaitThen(0.1f, &when));
    host.StopRoutine(h);
    host.StopRoutine(RoutineHandle{});  // an empty handle does nothing
    engine.RunFrames(5);
    EXPECT_TRUE(when.empty());

    host.StartRoutine(WaitThen(0.1f, &when));
    // Deactivation ends the routine for good: activating the object again, even before a frame
    // runs, does not revive it.
    host.gameObject().SetActive(false);
    host.gameObject().SetActive(true);
    engine.RunFrames(5);
    EXPECT_TRUE(when.empty());
}

}  // namespace
