// Layouts in design units that follow the screen (a rotation, a notch), columns and rows that line
// their children up, and buttons that take presses over the shape they draw.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/Devices.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LinearGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaledLayout.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ScaledLayoutTest : public ::testing::Test {
protected:
    HeadlessPlatform platform{{}, 1.f / 60};
    Engine engine{platform, 1};
    GameObject& canvas = engine.scene().CreateObject("Canvas");
    GameObject* safe = nullptr;
    ScaledLayout* layout = nullptr;

    void SetUp() override {
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<EventSystem>();
        safe = &engine.scene().CreateObject("Safe", &canvas.transform());
        safe->AddComponent<RectTransform>().Stretch();
        GameObject& root = engine.scene().CreateObject("Screen", &safe->transform());
        root.AddComponent<RectTransform>().Stretch();
        layout = &root.AddComponent<ScaledLayout>();
    }

    // A child of `size` design units, `offset` from the centre of its parent.
    RectTransform& Box(GameObject& parent, const char* name, glm::vec2 size, glm::vec2 offset = {}) {
        auto& rect = engine.scene().CreateObject(name, &parent.transform()).AddComponent<RectTransform>();
        layout->Scale(rect, [size, offset](RectTransform& r, float u) {
            r.Place({0.5f, 0.5f}, size * u, offset * u);
        });
        return rect;
    }
    LinearGroup& Line(RectTransform& box, LinearGroup::Axis axis, float spacing) {
        auto& group = box.gameObject().AddComponent<LinearGroup>();
        group.axis = axis;
        layout->Scale(group, [spacing](LinearGroup& g, float u) { g.spacing = spacing * u; });
        return group;
    }
    void Screen(glm::ivec2 size, PixelRect safeArea) {
        platform.SetDevice({"test", size, 300.f, safeArea});
        safe->GetComponent<RectTransform>()->anchorMin = {safeArea.x / size.x, safeArea.y / size.y};
        safe->GetComponent<RectTransform>()->anchorMax = {(safeArea.x + safeArea.width) / size.x,
                                                          (safeArea.y + safeArea.height) / size.y};
    }
};

void ExpectRect(const PixelRect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(ScaledLayoutUnit, TheDesignScreenFitsBothSidesOfTheRect) {
    EXPECT_FLOAT_EQ(ScaledLayout::UnitFor({540, 1170}), 1.f);
    EXPECT_FLOAT_EQ(ScaledLayout::UnitFor({1080, 2250}), 2250.f / 1170.f);  // a notch takes height
    EXPECT_FLOAT_EQ(ScaledLayout::UnitFor({1236, 2745}), 1236.f / 540.f);   // narrower than the design
    EXPECT_FLOAT_EQ(ScaledLayout::UnitFor({2532, 1170}), 1.f);              // sideways: the height decides
    EXPECT_FLOAT_EQ(ScaledLayout::UnitFor({0, 0}), 0.f);
}

TEST_F(ScaledLayoutTest, AColumnStacksItsChildrenFromTheTopAndFollowsTheScreenWhenItTurns) {
    GameObject& root = layout->gameObject();
    RectTransform& column = Box(root, "Column", {400, 1000});
    Line(column, LinearGroup::Axis::Vertical, 20);
    Box(column.gameObject(), "A", {300, 100});
    Box(column.gameObject(), "B", {200, 60}, {50, 999});  // its offset along the column is ignored
    RectTransform& row = Box(column.gameObject(), "Row", {400, 80});
    Line(row, LinearGroup::Axis::Horizontal, 10);
    Box(row.gameObject(), "R1", {100, 80});
    Box(row.gameObject(), "R2", {50, 40});
    layout->Refresh(true);

    // 540 x 1170, one pixel a unit: the line is 100 + 20 + 60 + 20 + 80 = 280 tall about y = 585.
    auto rect = [&](const char* name) {
        return engine.scene().Find(name)->GetComponent<RectTransform>()->ScreenRect();
    };
    ExpectRect(rect("A"), 120, 625, 300, 100);
    ExpectRect(rect("B"), 220, 545, 200, 60);
    ExpectRect(rect("Row"), 190, 445, 160, 80);  // fitted to its 160-pixel line
    ExpectRect(rect("R1"), 190, 445, 100, 80);   // the row is 160 wide about x = 270
    ExpectRect(rect("R2"), 300, 465, 50, 40);
    ExpectRect(rect("Column"), 70, 445, 400, 280);  // fitted to the line

    // Turned sideways with a notch on the left: the safe area is 1100 x 540, one unit is 540 / 1170
    // pixel, and the next update lays everything out again.
    Screen({1170, 540}, {70, 0, 1100, 540});
    engine.Frame();
    const float u = 540.f / 1170.f;
    const float cx = 70 + 550.f, cy = 270.f;
    ExpectRect(rect("A"), cx - 150 * u, cy + 40 * u, 300 * u, 100 * u);
    ExpectRect(rect("R1"), cx - 80 * u, cy - 140 * u, 100 * u, 80 * u);
    EXPECT_FLOAT_EQ(layout->unit(), u);

    // And back upright.
    Screen({540, 1170}, {0, 0, 540, 1170});
    engine.Frame();
    ExpectRect(rect("A"), 120, 625, 300, 100);
}

TEST_F(ScaledLayoutTest, OneMoreChildOfAnInnerGroupIsOneEntryAndTheOuterGroupMakesRoom) {
    GameObject& root = layout->gameObject();
    RectTransform& column = Box(root, "Column", {400, 0});
    Line(column, LinearGroup::Axis::Vertical, 10);
    Box(column.gameObject(), "Top", {300, 100});
    RectTransform& inner = Box(column.gameObject(), "Inner", {300, 0});
    Line(inner, LinearGroup::Axis::Vertical, 10);
    Box(inner.gameObject(), "I1", {200, 50});
    Box(column.gameObject(), "Bottom", {300, 100});
    layout->Refresh(true);
    auto rect = [&](const char* name) {
        return engine.scene().Find(name)->GetComponent<RectTransform>()->ScreenRect();
    };
    // 100 + 10 + 50 + 10 + 100 = 270 about y = 585.
    ExpectRect(rect("Top"), 120, 620, 300, 100);
    ExpectRect(rect("Bottom"), 120, 450, 300, 100);

    Box(inner.gameObject(), "I2", {200, 50});
    layout->Refresh(true);
    // The inner column is 110 tall now: 100 + 10 + 110 + 10 + 100 = 330.
    ExpectRect(rect("Top"), 120, 650, 300, 100);
    ExpectRect(rect("I1"), 170, 590, 200, 50);
    ExpectRect(rect("I2"), 170, 530, 200, 50);
    ExpectRect(rect("Bottom"), 120, 420, 300, 100);
}

TEST_F(ScaledLayoutTest, AnElementRegisteredLaterGetsTheCurrentUnitAndDestroyedOnesAreLeftOut) {
    Screen({1080, 2340}, {0, 0, 1080, 2340});
    layout->Refresh();
    float seen = 0.f;
    GameObject& gone = engine.scene().CreateObject("Gone", &layout->gameObject().transform());
    auto& component = gone.AddComponent<RectTransform>();
    int calls = 0;
    layout->Scale(component, [&](RectTransform&, float u) {
        seen = u;
        ++calls;
    });
    EXPECT_FLOAT_EQ(seen, 2.f);
    engine.scene().Destroy(gone);
    engine.Frame();
    Screen({540, 1170}, {0, 0, 540, 1170});
    engine.Frame();
    EXPECT_EQ(calls, 1) << "a destroyed element was scaled";
}

TEST_F(ScaledLayoutTest, ARoundButtonTakesPressesOverItsWholeDiscAndOnlyThere) {
    // A 60-pixel icon on a 100-pixel disc, pressed anywhere on the disc.
    GameObject& root = layout->gameObject();
    RectTransform& disc = Box(root, "Disc", {100, 100});
    RectTransform& icon = Box(disc.gameObject(), "Icon", {60, 60});
    auto& button = icon.gameObject().AddComponent<Button>();
    layout->Refresh(true);
    const glm::vec2 c(270, 585);
    struct Case {
        glm::vec2 at;
        bool rect, disc;
    } cases[] = {
        {c, true, true},
        {c + glm::vec2(45, 0), false, true},    // on the ring outside the icon
        {c + glm::vec2(0, -49), false, true},   // the disc's bottom edge
        {c + glm::vec2(29, 29), true, true},    // the icon's corner, inside the disc
        {c + glm::vec2(40, 40), false, false},  // the disc's box corner, outside the disc
        {c + glm::vec2(51, 0), false, false},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(button.HitTest(k.at), k.rect) << k.at.x - c.x << ", " << k.at.y - c.y;
        EXPECT_EQ(EventSystem::ButtonAt(engine.scene(), k.at) == &button, k.rect);
    }
    button.hitArea = disc;
    button.hitShape = HitShape::Circle;
    for (const Case& k : cases) {
        EXPECT_EQ(button.HitTest(k.at), k.disc) << k.at.x - c.x << ", " << k.at.y - c.y;
        EXPECT_EQ(EventSystem::ButtonAt(engine.scene(), k.at) == &button, k.disc);
    }
    ExpectRect(button.HitRect(), 220, 535, 100, 100);
}

}  // namespace
