/*
 * Creates the tracking requester, subscribes to its done event and runs three frames: the event
 * must come once, and not during creation, when a subscriber could not yet be attached.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/services/TrackingRequesteriOS.h"

namespace {

TEST(TrackingRequesteriOSTest, SignalsDoneOnItsFirstFrameOnly) {
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    auto& requester =
        engine.scene().CreateObject("Tracking").AddComponent<chowline::Helpers::TrackingRequesteriOS>();
    int done = 0;
    requester.OnTrackingDone.Subscribe([&] { ++done; });
    EXPECT_EQ(done, 0);  // nothing when it is created
    engine.RunFrames(3);
    EXPECT_EQ(done, 1);
}

}  // namespace
