// The head at the edge of its reach: a finger that goes on past the edge and turns back moves the
// head at once, by as much as the same move inside the reach does.
#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "game/states/PlayState.h"

namespace {

using namespace played;
using namespace chowline;

TEST(DragAnchorTest, TurningBackFromPastTheEdgeMovesTheHeadAtOnceAndInsideTheReachOneToOne) {
    PlayedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Is<PlayState>(); }));
    g.Frames(90);  // the play panel has slid in and listens
    glm::vec2 finger = FieldPoint;
    g.Hold(finger);
    g.Frames(2);

    // Inside the reach: 10 pixels right moves the head by some distance.
    const float start = g.HeadX();
    finger.x += 10;
    g.Hold(finger);
    g.Frames(2);
    const float step = g.HeadX() - start;
    ASSERT_GT(step, 0.01f);

    // Right to the edge, then 120 pixels on.
    while (g.HeadX() < 1.f && finger.x < 2000) {
        finger.x += 5;
        g.Hold(finger);
        g.Frames(1);
    }
    ASSERT_FLOAT_EQ(g.HeadX(), 1.f);
    for (int i = 0; i < 12; ++i) {
        finger.x += 10;
        g.Hold(finger);
        g.Frames(1);
    }
    EXPECT_FLOAT_EQ(g.HeadX(), 1.f) << "the head leaves its reach";

    // 10 pixels back: the head moves back at once, as far as 10 pixels moved it inside the reach.
    finger.x -= 10;
    g.Hold(finger);
    g.Frames(2);
    EXPECT_NEAR(g.HeadX(), 1.f - step, step * 0.05f);
    g.Lift();
    g.Frames(2);
}

}  // namespace
