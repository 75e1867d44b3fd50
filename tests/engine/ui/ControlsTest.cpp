/*
 * Drives buttons, labels, canvas groups, sliders and images through direct calls on components in
 * a headless engine. No frame is stepped here, so the results checked must be right as soon as a
 * setter or Click returns. The fixture is built anew for each test, so listeners, alphas and
 * ranges set in one never reach another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    // The order of these members matters: the engine is built on the platform and the scene
    // reference comes out of the engine. C++ initialises them top to bottom and destroys them in
    // reverse, so the platform outlives the engine.
    HeadlessPlatform platform{{}, 1.f / 60};
    Engine engine{platform, 1};
    Scene& scene = engine.scene();
};

// The two kinds of listener are added interleaved on purpose. Click must group them by kind first,
// authored before runtime, and keep the order of adding only within a kind.
TEST_F(ControlsTest, ClickRunsAuthoredThenRuntimeListenersAndRemoveAllKeepsAuthored) {
    auto& button = scene.CreateObject("b").AddComponent<Button>();
    std::vector<std::string> order;
    button.onClick.AddListener([&] { order.push_back("run1"); });
    button.onClick.AddPersistentListener([&] { order.push_back("authored1"); });
    auto removed = button.onClick.AddListener([&] { order.push_back("removed"); });
    button.onClick.AddListener([&] { order.push_back("run2"); });
    button.onClick.AddPersistentListener([&] { order.push_back("authored2"); });
    // The value returned by AddListener picks out this one listener; run1 and run2, added around
    // it, must stay.
    button.onClick.RemoveListener(removed);

    button.Click();
    EXPECT_EQ(order, (std::vector<std::string>{"authored1", "authored2", "run1", "run2"}));

    order.clear();
    button.onClick.RemoveAllListeners();
    button.Click();
    EXPECT_EQ(order, (std::vector<std::string>{"authored1", "authored2"}));
}

// The set of listeners is fixed when a click starts. The first click gives 1, 1, 0: the second
// listener still runs though it was just removed, and the new one waits. The next click finds only
// the new one, giving 1, 1, 1.
TEST_F(ControlsTest, ListenersChangedDuringAClickApplyFromTheNextClick) {
    auto& button = scene.CreateObject("b").AddComponent<Button>();
    int first = 0, second = 0, added = 0;
    button.onClick.AddListener([&] {
        ++first;
        // This removes the very listener that is running, which still uses its captures on the
        // next line, so its callable has to stay alive until it returns.
        button.onClick.RemoveAllListeners();  // a screen hiding itself from its own button
        button.onClick.AddListener([&] { ++added; });
    });
    button.onClick.AddListener([&] { ++second; });
    button.Click();
    EXPECT_EQ(std::vector<int>({first, second, added}), std::vector<int>({1, 1, 0}));
    button.Click();
    EXPECT_EQ(std::vector<int>({first, second, added}), std::vector<int>({1, 1, 1}));
}

TEST_F(ControlsTest, ButtonShowsTheSpriteOfItsState) {
    auto& go = scene.CreateObject("b");
    auto& image = go.AddComponent<Image>();
    auto& button = go.AddComponent<Button>();
    image.sprite = MakeSprite("normal");
    button.targetGraphic = &image;
    button.spriteState.disabledSprite = MakeSprite("off", {0.5f, 0.5f, 0.5f, 1});
    // With no special state in force, the sprite comes from the target graphic; only when
    // interactable is false does disabledSprite replace it.
    EXPECT_EQ(button.DisplaySprite(), image.sprite);
    button.interactable = false;
    EXPECT_EQ(button.DisplaySprite()->name, "off");
}

TEST_F(ControlsTest, LabelKeepsTagsAndStripsThemForPlainText) {
    struct Case {
        std::string text, plain;
    };
    // Tag names match in any letter case, values may be quoted and tags may nest. A stray closing
    // tag and a tag with an unknown colour name are stripped too, but an unfinished tag, one with
    // an empty value and tags other than color stay as literal text.
    const Case cases[] = {
        {"12 kg", "12 kg"},
        {"<color=#FF0000>Poison</color>: 3", "Poison: 3"},
        {"<COLOR=\"red\">a<color=#0f0>b</color>c</Color>d", "abcd"},
        {"stray </color>close and <color=nonsense>bad</color> value", "stray close and bad value"},
        {"a < b <color=red unfinished", "a < b <color=red unfinished"},
        {"<b>bold</b> <color=>x", "<b>bold</b> <color=>x"},
    };
    // One label serves all the cases, so SetText must replace whatever the previous text left
    // behind.
    auto& label = scene.CreateObject("l").AddComponent<Label>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        label.SetText(c.text);
        EXPECT_EQ(label.text(), c.text);
        EXPECT_EQ(label.PlainText(), c.plain);
    }

    // Eight hex digits carry alpha in the last pair: 80 is 128, hence 128 / 255. Text outside a
    // tag forms a run of its own with no colour, rather than a copy of the label's colour.
    label.SetText("<color=#FF000080>Poison</color>: <color=blue>3</color> s");
    const auto& runs = label.Runs();
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Poison");
    EXPECT_EQ(runs[0].color, glm::vec4(1, 0, 0, 128 / 255.f));
    EXPECT_EQ(runs[1], (TextRun{": ", std::nullopt}));
    EXPECT_EQ(runs[2], (TextRun{"3", glm::vec4(0, 0, 1, 1)}));
    EXPECT_EQ(runs[3], (TextRun{" s", std::nullopt}));

    label.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(label.alpha(), 0.25f);
    EXPECT_FLOAT_EQ(label.color.a, 0.25f);
}

TEST_F(ControlsTest, CanvasGroupAlphaMultipliesUpTheHierarchy) {
    auto& root = scene.CreateObject("root");
    auto& panel = scene.CreateObject("panel", &root.transform());
    auto& plain = scene.CreateObject("plain", &panel.transform());
    auto& leaf = scene.CreateObject("leaf", &plain.transform());
    root.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& panelGroup = panel.AddComponent<CanvasGroup>();
    panelGroup.SetAlpha(0.4f);
    leaf.AddComponent<CanvasGroup>().SetAlpha(0.5f);

    // The leaf gets 0.5 * 0.4 * 0.5 = 0.1. The plain object has no group but still inherits 0.5 *
    // 0.4 = 0.2. With the panel's group off, the leaf gets 0.5 * 0.5 = 0.25, and with no group in
    // the chain the result is 1.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.1f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(plain), 0.2f);
    panelGroup.SetEnabled(false);  // a disabled group fades nothing
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(scene.CreateObject("alone")), 1.f);
    panelGroup.SetAlpha(1.7f);
    EXPECT_FLOAT_EQ(panelGroup.alpha(), 1.f);
}

TEST_F(ControlsTest, SliderKeepsItsValueInRange) {
    auto& slider = scene.CreateObject("s").AddComponent<Slider>();
    slider.SetValue(1.4f);
    EXPECT_FLOAT_EQ(slider.value(), 1.f);
    slider.SetValue(-0.2f);
    EXPECT_FLOAT_EQ(slider.value(), 0.f);

    // Changing the range clamps the stored value again: 0 becomes 10 here, and lowering the
    // maximum to 12 later pulls 15 down. The fraction is measured from the minimum, so 15 in
    // 10..30 gives 5 / 20 = 0.25.
    slider.SetRange(10, 30);
    EXPECT_FLOAT_EQ(slider.value(), 10.f);  // pulled up into the new range
    slider.SetValue(15);
    EXPECT_FLOAT_EQ(slider.FillFraction(), 0.25f);
    slider.SetMaxValue(12);
    EXPECT_FLOAT_EQ(slider.value(), 12.f);
    EXPECT_FLOAT_EQ(slider.FillFraction(), 1.f);
    // An empty range has zero width to divide by; the fraction is defined as 0 there.
    slider.SetRange(5, 5);
    EXPECT_FLOAT_EQ(slider.value(), 5.f);
    EXPECT_FLOAT_EQ(slider.FillFraction(), 0.f);
}

TEST_F(ControlsTest, ImageFillIsClampedAndFillsFromTheLeft) {
    auto& image = scene.CreateObject("i").AddComponent<Image>();
    image.SetFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.f);
    image.SetFillAmount(-0.3f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.f);
    EXPECT_EQ(image.FilledScreenRect(), PixelRect{});  // no RectTransform
}

}  // namespace
