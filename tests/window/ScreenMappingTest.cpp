// Window sizing, letterboxing and the pointer's mapping to the logical screen; the per-frame
// latching of pointer events.
#include <gtest/gtest.h>

#include "engine/platform/PointerTracker.h"
#include "engine/platform/sdl/ScreenFit.h"

namespace window_test {
namespace {

TEST(ScreenFit, WindowFitsTheDisplayKeepingItsShape) {
    struct Case {
        glm::ivec2 logical, usable, expected;
    };
    const Case cases[] = {
        {{540, 1170}, {600, 1200}, {540, 1170}},    // fits as it is
        {{540, 1170}, {540, 1170}, {540, 1170}},    // exactly
        {{1080, 2340}, {1920, 1080}, {498, 1080}},  // a tall phone on a landscape monitor
        {{720, 1280}, {600, 1200}, {600, 1066}},    // limited by the width
        {{540, 1170}, {0, 0}, {540, 1170}},         // display size unknown
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::FitWindowSize(c.logical, c.usable), c.expected)
            << c.logical.x << "x" << c.logical.y;
}

TEST(ScreenFit, LetterboxCentresTheScreenInTheDrawable) {
    EXPECT_EQ(engine::LetterboxViewport({540, 1170}, {540, 1170}), (engine::PixelRect{0, 0, 540, 1170}));
    EXPECT_EQ(engine::LetterboxViewport({540, 1170}, {1080, 2340}), (engine::PixelRect{0, 0, 1080, 2340}));
    // A window made wider than the screen's shape: bars left and right.
    EXPECT_EQ(engine::LetterboxViewport({540, 1170}, {740, 1170}), (engine::PixelRect{100, 0, 540, 1170}));
    // Taller: bars top and bottom.
    EXPECT_EQ(engine::LetterboxViewport({500, 1000}, {500, 1200}), (engine::PixelRect{0, 100, 500, 1000}));
}

TEST(ScreenFit, AFollowingScreenTakesTheWindowsShapeAtItsOpeningScale) {
    struct Case {
        glm::ivec2 device, opened, window, expected;
    };
    const Case cases[] = {
        {{540, 1170}, {540, 1170}, {540, 1170}, {540, 1170}},    // not resized
        {{540, 1170}, {540, 1170}, {600, 800}, {600, 800}},      // one pixel a point
        {{1080, 2340}, {498, 1080}, {498, 1080}, {1080, 2340}},  // scaled down to fit: still the profile's
        {{1080, 2340}, {498, 1080}, {600, 500}, {1301, 1084}},   // ... and resized, at that scale
        {{540, 1170}, {540, 1170}, {0, 0}, {1, 1}},              // minimised to nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::FollowWindowScreen(c.device, c.opened, c.window), c.expected)
            << c.window.x << "x" << c.window.y;
}

TEST(ScreenFit, AFollowingScreenKeepsTheProfilesInsetsFromEachEdge) {
    // 20 pixels left, 10 right, 30 below, 100 above.
    const engine::PixelRect notched{20, 30, 510, 1040};
    EXPECT_EQ(engine::KeepInsets({540, 1170}, notched, {540, 1170}), notched);
    EXPECT_EQ(engine::KeepInsets({540, 1170}, notched, {800, 600}), (engine::PixelRect{20, 30, 770, 470}));
    // A screen smaller than the insets: nothing safe, and nothing outside the screen.
    EXPECT_EQ(engine::KeepInsets({540, 1170}, notched, {25, 100}), (engine::PixelRect{20, 30, 0, 0}));
    EXPECT_EQ(engine::KeepInsets({540, 1170}, notched, {10, 10}), (engine::PixelRect{10, 10, 0, 0}));
}

TEST(ScreenFit, WindowPointsMapToLogicalPixelsFromTheBottomLeft) {
    struct Case {
        glm::ivec2 logical, window, drawable;
        glm::vec2 point, expected;
    };
    const Case cases[] = {
        {{540, 1170}, {540, 1170}, {540, 1170}, {0.f, 0.f}, {0.f, 1170.f}},         // top left corner
        {{540, 1170}, {540, 1170}, {540, 1170}, {100.f, 200.f}, {100.f, 970.f}},    // y flipped
        {{1080, 2340}, {540, 1170}, {540, 1170}, {100.f, 200.f}, {200.f, 1940.f}},  // window at half size
        {{540, 1170}, {540, 1170}, {1080, 2340}, {100.f, 200.f}, {100.f, 970.f}},   // high density drawable
        {{540, 1170}, {740, 1170}, {740, 1170}, {100.f, 0.f}, {0.f, 1170.f}},       // left bar's edge
        {{540, 1170}, {740, 1170}, {740, 1170}, {50.f, 585.f}, {-50.f, 585.f}},     // in the bar: off screen
    };
    for (const Case& c : cases) {
        engine::ScreenMapping m(c.logical, c.window, c.drawable);
        glm::vec2 p = m.WindowToLogical(c.point);
        EXPECT_FLOAT_EQ(p.x, c.expected.x) << c.point.x << "," << c.point.y;
        EXPECT_FLOAT_EQ(p.y, c.expected.y) << c.point.x << "," << c.point.y;
    }
}

TEST(PointerTracker, LatchesOneTransitionPairPerFrame) {
    engine::PointerTracker t;
    auto expect = [&](bool down, bool held, bool up, glm::vec2 pos, const char* what) {
        engine::PointerState s = t.Latch();
        EXPECT_EQ(s.down, down) << what;
        EXPECT_EQ(s.held, held) << what;
        EXPECT_EQ(s.up, up) << what;
        EXPECT_EQ(s.position, pos) << what;
    };
    expect(false, false, false, {0, 0}, "nothing yet");
    t.Move({5, 5});
    expect(false, false, false, {5, 5}, "hover");
    t.Press({10, 10});
    t.Move({12, 10});
    expect(true, true, false, {12, 10}, "press and move");
    expect(false, true, false, {12, 10}, "held");
    t.Release({20, 10});
    expect(false, false, true, {20, 10}, "release");

    // A tap inside one frame reads as down and up together.
    t.Press({30, 30});
    t.Release({31, 30});
    expect(true, false, true, {31, 30}, "tap");

    // A release then a new press: the press waits for the next frame, so it never reads as a click.
    t.Press({40, 40});
    expect(true, true, false, {40, 40}, "press");
    t.Release({41, 40});
    t.Press({50, 50});
    t.Release({51, 50});
    expect(false, false, true, {41, 40}, "release only");
    expect(true, false, true, {51, 50}, "the second tap next frame");

    // A release without a press (the press happened outside the window) is ignored.
    t.Release({60, 60});
    expect(false, false, false, {60, 60}, "stray release");
}

TEST(PointerTracker, ReleasingAHeldPressEndsItWhereThePointerIsAndOnlyOnce) {
    engine::PointerTracker t;
    t.Press({10, 10});
    t.Move({30, 12});
    t.ReleaseHeld();
    engine::PointerState s = t.Latch();
    EXPECT_TRUE(s.down && s.up && !s.held) << "the press and its forced release, in order";
    EXPECT_EQ(s.position, glm::vec2(30, 12)) << "where the pointer last was";

    // The device's own release coming late is a stray one; forcing again with nothing held is too.
    t.Release({40, 40});
    t.ReleaseHeld();
    s = t.Latch();
    EXPECT_FALSE(s.down || s.held || s.up);
    // A press queued after the forced release reads in the next frame.
    t.Press({50, 50});
    t.ReleaseHeld();
    t.Press({60, 60});
    s = t.Latch();
    EXPECT_TRUE(s.down && s.up);
    s = t.Latch();
    EXPECT_TRUE(s.down && s.held && !s.up);
    EXPECT_EQ(s.position, glm::vec2(60, 60));
}

}  // namespace
}  // namespace window_test
