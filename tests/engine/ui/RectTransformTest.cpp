/*
 * Checks the pixel rects that come from anchors, offsets, pivot and the slide and scale of an
 * object and its parents. Make sets the layout fields, a test may then move or scale transforms,
 * and ExpectRect compares the outcome. ScreenRect includes slides and scales while LayoutRect
 * leaves them out. No frame is stepped, so a rect must reflect a change at once. The origin is the
 * bottom-left corner, with y growing upwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The headless screen is 540 x 1170 pixels.
class RectTransformTest : public ::testing::Test {
protected:
    HeadlessPlatform platform{{}, 1.f / 60};
    Engine engine{platform, 1};
    GameObject& canvas = engine.scene().CreateObject("Canvas");

    void SetUp() override { canvas.AddComponent<Canvas>(); }

    // Anchors are fractions of the rect laid out against and offsets are pixels added to them, so
    // an edge is the rect's low edge + anchor * size + offset. A null parent puts the object at
    // the root of the scene.
    RectTransform& Make(Transform* parent, glm::vec2 aMin, glm::vec2 aMax, glm::vec2 oMin, glm::vec2 oMax) {
        auto& rt = engine.scene().CreateObject("rect", parent).AddComponent<RectTransform>();
        rt.anchorMin = aMin;
        rt.anchorMax = aMax;
        rt.offsetMin = oMin;
        rt.offsetMax = oMax;
        return rt;
    }
};

// Compares field by field, so a failure names the value that is off, and with the few-ulp
// tolerance of EXPECT_FLOAT_EQ, since scaled rects carry rounding.
void ExpectRect(const PixelRect& r, float x, float y, float w, float h) {
    EXPECT_FLOAT_EQ(r.x, x);
    EXPECT_FLOAT_EQ(r.y, y);
    EXPECT_FLOAT_EQ(r.width, w);
    EXPECT_FLOAT_EQ(r.height, h);
}

// The expected rect is x, y, width, height, not two corners like the offsets.
struct AnchorCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    PixelRect expected;
};

TEST_F(RectTransformTest, AnchorsAndOffsetsAgainstTheScreen) {
    // With margins, x runs from 0 + 10 to 540 - 30 = 510, so the width is 500; y runs from 20 to
    // 1170 - 40 = 1130, so the height is 1110. The corner button has both anchors at (540, 1170):
    // 540 - 120 = 420 to 540 - 20 = 520 makes it 100 wide.
    const AnchorCase cases[] = {
        {"stretch", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0, 540, 1170}},
        {"stretch with margins", {0, 0}, {1, 1}, {10, 20}, {-30, -40}, {10, 20, 500, 1110}},
        {"top-right corner button", {1, 1}, {1, 1}, {-120, -100}, {-20, -20}, {420, 1070, 100, 80}},
        {"centred fixed size", {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {220, 560, 100, 50}},
        {"bottom band", {0, 0}, {1, 0.25f}, {0, 0}, {0, 0}, {0, 0, 540, 292.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The rects of earlier cases stay in the scene as siblings; they must not affect this one.
        auto& rt = Make(&canvas.transform(), c.anchorMin, c.anchorMax, c.offsetMin, c.offsetMax);
        ExpectRect(rt.ScreenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    }
    // Without any canvas above it, an object lays out against the screen just the same.
    auto& loose = Make(nullptr, {0.5f, 0}, {1, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(loose.ScreenRect(), 270, 0, 270, 585);
}

TEST_F(RectTransformTest, NestedRectsUseTheParentRectEvenThroughPlainObjects) {
    auto& panel = Make(&canvas.transform(), {0, 0.5f}, {1, 1}, {20, 0}, {-20, 0});  // 20..520 x 585..1170
    auto& plain = engine.scene().CreateObject("group", &panel.transform());
    // The plain object has no rect, so the panel's is used. x runs from 20 + 250 = 270 to 520 - 10
    // = 510, and y from 585 + 10 = 595 to 585 + 292.5 = 877.5.
    auto& child = Make(&plain.transform(), {0.5f, 0}, {1, 0.5f}, {0, 10}, {-10, 0});
    ExpectRect(panel.ScreenRect(), 20, 585, 500, 585);
    ExpectRect(child.ScreenRect(), 270, 595, 240, 282.5f);
}

TEST_F(RectTransformTest, ABackdropLaidOutOnTheScreenReachesPastANarrowParentAndSlidesWithIt) {
    // A tablet's column below a notch: 100..440 x 0..1080.
    auto& column = Make(&canvas.transform(), {0, 0}, {1, 1}, {100, 0}, {-100, -90});
    auto& panel = Make(&column.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto& backdrop = Make(&panel.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The flag makes the anchors resolve against the 540 x 1170 screen instead of the 340 x 1080
    // panel. It changes layout only; slides of the parents still apply.
    backdrop.layoutOnScreen = true;
    auto& inset = Make(&panel.transform(), {0, 0}, {1, 1}, {10, 10}, {-10, -10});
    inset.layoutOnScreen = true;
    ExpectRect(panel.ScreenRect(), 100, 0, 340, 1080);
    ExpectRect(backdrop.ScreenRect(), 0, 0, 540, 1170);
    ExpectRect(inset.ScreenRect(), 10, 10, 520, 1150);
    // The panel slides in from the right: the backdrop goes with it.
    panel.transform().SetLocalPosition({270, 0, 0});
    ExpectRect(backdrop.ScreenRect(), 270, 0, 540, 1170);
    ExpectRect(backdrop.LayoutRect(), 0, 0, 540, 1170);
}

TEST_F(RectTransformTest, LocalPositionSlidesAndScaleShrinksAboutThePivot) {
    auto& screen = Make(&canvas.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Laid out at 170..370 x 535..635, centred on (270, 585) like the screen itself. The numbers
    // below start from this.
    auto& button = Make(&screen.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {-100, -50}, {100, 50});

    // A screen slid off to the right by two screen widths takes its button along.
    screen.transform().SetLocalPosition({1080, 0, 0});
    ExpectRect(screen.ScreenRect(), 1080, 0, 540, 1170);
    ExpectRect(button.ScreenRect(), 1250, 535, 200, 100);
    ExpectRect(screen.LayoutRect(), 0, 0, 540, 1170);

    // A popup at scale 0.1 shrinks about its centre and so does everything in it.
    screen.transform().SetLocalPosition({0, -1170, 0});
    screen.transform().SetLocalScale({0.1f, 0.1f, 1});
    // Scaling about (270, 585) gives a width of 54 from 270 - 27 = 243 and a bottom of 585 - 58.5
    // = 526.5. The slide of -1170 is added in full, not shrunk by the scale. The button shares
    // that centre, so it becomes 20 x 10 from (260, 580) before the slide.
    ExpectRect(screen.ScreenRect(), 243, 526.5f - 1170, 54, 117);
    ExpectRect(button.ScreenRect(), 260, 580 - 1170, 20, 10);
    EXPECT_FLOAT_EQ(button.ScreenScale().x, 0.1f);

    // The button's own scale and slide apply inside its parent's; a bottom-left pivot keeps that
    // corner in place.
    screen.transform().SetLocalPosition({0, 0, 0});
    screen.transform().SetLocalScale({1, 1, 1});
    // Moving the pivot leaves the layout alone, since anchors and offsets fix the edges; it only
    // chooses the point scaling holds still. The corner (170, 535) stays, the slide takes it to
    // 140, and 200 x 100 becomes 400 x 50.
    button.pivot = {0, 0};
    button.transform().SetLocalScale({2, 0.5f, 1});
    button.transform().SetLocalPosition({-30, 0, 0});
    ExpectRect(button.ScreenRect(), 140, 535, 400, 50);
    // The low edges count as inside and the high ones do not, so neighbours sharing an edge never
    // both claim a point. In the next check y = 560 lies well within 535..585, so x = 140 + 400 =
    // 540 alone decides.
    EXPECT_TRUE(button.Contains({140, 535}));
    EXPECT_FALSE(button.Contains({540, 560}));  // the right edge is outside
}

TEST_F(RectTransformTest, PlaceSizesTheRectAroundItsPivot) {
    auto& rt = engine.scene().CreateObject("r", &canvas.transform()).AddComponent<RectTransform>();
    rt.pivot = {1, 1};
    // The pivot lands at the anchor plus the position: (540 - 20, 1170 - 20) = (520, 1150). As the
    // pivot is the top-right corner, the rect reaches 100 left and 80 down from there.
    rt.Place({1, 1}, {100, 80}, {-20, -20});
    ExpectRect(rt.ScreenRect(), 420, 1070, 100, 80);
}

}  // namespace
