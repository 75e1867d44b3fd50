/*
 * Checks the widgets that turn game values into something visible: a progress bar with a weight
 * label, a poison gauge that hides itself, and a panel fitted to the device's safe area. The first
 * two are wired by hand and driven by calling Format, with results read from the slider, image and
 * label. The safe area tests instead change the headless platform's screen and look at the panel's
 * anchors, either right after the component is added or after a frame.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/ui/PoisonWidget.h"
#include "game/ui/ProgressWidget.h"
#include "game/ui/SafeArea.h"

using namespace chowline;

namespace {

class WidgetsTest : public ::testing::Test {
protected:
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    // Declared after the platform it is built on, so it is also destroyed before it.
    engine::Engine engine{platform, 1};
    engine::Scene& scene = engine.scene();
};

TEST_F(WidgetsTest, ProgressShowsTheFractionAndTheKilograms) {
    engine::GameObject& object = scene.CreateObject("Progress");
    auto& widget = object.AddComponent<ProgressWidget>();
    // Slider and label are assigned before the first Format, which writes to both.
    widget._slider = &object.AddComponent<engine::ui::Slider>();
    widget._pointValue = &object.AddComponent<engine::ui::Label>();

    widget.Format(0.25f, 30);
    EXPECT_FLOAT_EQ(widget._slider->value(), 0.25f);
    EXPECT_EQ(widget._pointValue->text(), "30 kg");
    // Gives the same display as a fraction of 0 and a weight of 0.
    widget.Reset();
    EXPECT_FLOAT_EQ(widget._slider->value(), 0.f);
    EXPECT_EQ(widget._pointValue->text(), "0 kg");
}

TEST_F(WidgetsTest, PoisonShowsItselfOnlyWhileThereIsPoisonLeft) {
    engine::GameObject& object = scene.CreateObject("Poison");
    auto& widget = object.AddComponent<PoisonWidget>();
    widget._progressBar = &object.AddComponent<engine::ui::Image>();
    widget._pointValue = &object.AddComponent<engine::ui::Label>();
    // Just the caption; the widget puts the colon and the number behind it.
    widget._poisonText = "Poison";

    struct Case {
        float percent;
        int value;
        bool shown;
        float fill;
        std::string text;
    };
    // The fill is clamped to 0..1, so 1.7 becomes 1 and -0.2 becomes 0, but the number in the text
    // is not: -1 is printed as it is. Text and fill are updated even when the widget hides itself.
    for (const Case& c : {Case{0.5f, 3, true, 0.5f, "Poison: 3"}, Case{0.f, 0, false, 0.f, "Poison: 0"},
                          Case{1.7f, 9, true, 1.f, "Poison: 9"}, Case{-0.2f, -1, false, 0.f, "Poison: -1"}}) {
        widget.Format(c.percent, c.value);
        EXPECT_EQ(object.activeSelf(), c.shown) << c.percent;
        EXPECT_FLOAT_EQ(widget._progressBar->fillAmount(), c.fill) << c.percent;
        EXPECT_EQ(widget._pointValue->text(), c.text);
    }
}

TEST_F(WidgetsTest, SafeAreaFitsPhonesToTheSafeAreaAndTabletsToACentredColumn) {
    struct Case {
        const char* device;
        glm::ivec2 size;
        float dpi;
        engine::PixelRect safe;
        glm::vec2 min, max;
    };
    // Rectangles are x, y, width, height, and anchors are fractions of the screen. On the tablet
    // the vertical range is 40 / 2048 to (40 + 1988) / 2048. Its column takes 0.61538 of the
    // width, about 945 of 1536 pixels, with equal margins of 0.19231.
    const Case cases[] = {
        {"phone", {1080, 2340}, 400.f, {0, 0, 1080, 2250}, {0.f, 0.f}, {1.f, 2250.f / 2340.f}},
        // The safe area's own x extent is not used on a tablet.
        {"tablet",
         {1536, 2048},
         264.f,
         {100, 40, 1300, 1988},
         {0.19231f, 40.f / 2048},
         {0.80769f, 2028.f / 2048}},
    };
    for (const Case& c : cases) {
        // The screen has to be set first, because adding the component below fits the panel there
        // and then.
        platform.SetScreen(c.size, c.dpi, c.safe);
        engine::GameObject& object = scene.CreateObject(c.device);
        // Added ahead of SafeArea, which already holds it as its Panel when AddComponent returns.
        auto& panel = object.AddComponent<engine::ui::RectTransform>();
        auto& area = object.AddComponent<SafeArea>();  // fits at once
        EXPECT_EQ(area.Panel, &panel);
        EXPECT_EQ(area.LastSafeArea, c.safe);
        EXPECT_NEAR(panel.anchorMin.x, c.min.x, 1e-4f) << c.device;
        EXPECT_NEAR(panel.anchorMin.y, c.min.y, 1e-4f) << c.device;
        EXPECT_NEAR(panel.anchorMax.x, c.max.x, 1e-4f) << c.device;
        EXPECT_NEAR(panel.anchorMax.y, c.max.y, 1e-4f) << c.device;
        // Removed at once so that no panel fitted to this device is left when the next one is set.
        scene.DestroyImmediate(object);
    }
}

TEST_F(WidgetsTest, SafeAreaWritesTheAnchorsOnlyWhenTheSafeAreaChanges) {
    platform.SetScreen({1080, 2340}, 400.f, {0, 0, 1080, 2250});
    engine::GameObject& object = scene.CreateObject("Panel");
    auto& panel = object.AddComponent<engine::ui::RectTransform>();
    object.AddComponent<SafeArea>();
    panel.anchorMin = glm::vec2(0.3f);  // a write by the component would overwrite these marks
    panel.anchorMax = glm::vec2(0.6f);
    // The safe area stays the same through these frames, so the marks must survive.
    engine.RunFrames(3);
    EXPECT_EQ(panel.anchorMin, glm::vec2(0.3f));
    EXPECT_EQ(panel.anchorMax, glm::vec2(0.6f));

    platform.SetScreen({2340, 1080}, 400.f, {90, 0, 2160, 1080});  // turned: refitted next frame
    engine.Frame();
    // The left edge is 90 / 2340 and the right edge (90 + 2160) / 2340. The height is covered in
    // full, so the upper anchor goes from the 0.6 mark to exactly 1.
    EXPECT_NEAR(panel.anchorMin.x, 90.f / 2340, 1e-6f);
    EXPECT_NEAR(panel.anchorMax.x, 2250.f / 2340, 1e-6f);
    EXPECT_EQ(panel.anchorMax.y, 1.f);
}

}  // namespace
