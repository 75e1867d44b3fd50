// The weight bar's stage marks: one at each multiple of target / stages below the target, laid out
// by anchors across the bar, redrawn when a level has another number of stages; and in the real
// game, as many as the level has stage ends.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ProgressWidget.h"

using namespace chowline;

namespace {

class StageTicksTest : public ::testing::Test {
protected:
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    engine::Scene& scene = engine.scene();

    // The marks' centres across the bar, as fractions of its width, once the frame has ended.
    std::vector<float> Marks(const engine::GameObject& ticks) {
        engine.Frame();
        std::vector<float> out;
        const engine::PixelRect bar = ticks.GetComponent<engine::ui::RectTransform>()->ScreenRect();
        for (const auto& child : ticks.children()) {
            EXPECT_EQ(child->name(), "StageTick");
            EXPECT_NE(child->GetComponent<engine::ui::Image>(), nullptr);
            const engine::PixelRect r = child->GetComponent<engine::ui::RectTransform>()->ScreenRect();
            EXPECT_FLOAT_EQ(r.height, bar.height);
            EXPECT_LT(r.width, bar.width * 0.01f) << "a thin mark";
            out.push_back((r.x + r.width / 2 - bar.x) / bar.width);
        }
        return out;
    }
};

TEST_F(StageTicksTest, AMarkAtEachStageEndBelowTheTargetAndNewMarksForANewCount) {
    engine::GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    engine::GameObject& bar = scene.CreateObject("Bar", &canvas.transform());
    bar.AddComponent<engine::ui::RectTransform>().Place({0.5f, 0.5f}, {400, 30});
    auto& widget = bar.AddComponent<ProgressWidget>();
    engine::GameObject& ticks = scene.CreateObject("Ticks", &bar.transform());
    ticks.AddComponent<engine::ui::RectTransform>().Stretch();
    widget._ticks = ticks;

    widget.SetStages(5);
    const std::vector<float> fifths = Marks(ticks);
    ASSERT_EQ(fifths.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(fifths[i], (i + 1) / 5.f, 1e-4f);
    widget.SetStages(5);
    EXPECT_EQ(Marks(ticks).size(), 4u) << "the same count draws the same marks once";
    widget.SetStages(3);
    const std::vector<float> thirds = Marks(ticks);
    ASSERT_EQ(thirds.size(), 2u);
    EXPECT_NEAR(thirds[0], 1 / 3.f, 1e-4f);
    EXPECT_NEAR(thirds[1], 2 / 3.f, 1e-4f);
    widget.SetStages(1);
    EXPECT_TRUE(Marks(ticks).empty()) << "one stage: the target is the only end";
}

}  // namespace
