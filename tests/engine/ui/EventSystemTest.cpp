#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;

namespace {

class EventSystemTest : public ::testing::Test {
protected:
    HeadlessPlatform platform{{}, 1.f / 60};
    Engine engine{platform, 1};
    GameObject& canvas = engine.scene().CreateObject("Canvas");
    std::vector<std::string> clicks;

    void SetUp() override {
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<EventSystem>();
    }

    // A 200 x 100 button centred at `centre`, recording its clicks by name.
    Button& MakeButton(const std::string& name, glm::vec2 centre, Transform* parent = nullptr) {
        auto& go = engine.scene().CreateObject(name, parent ? parent : &canvas.transform());
        go.AddComponent<RectTransform>().Place({0, 0}, {200, 100}, centre);
        auto& button = go.AddComponent<Button>();
        button.onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }

    void Tap(glm::vec2 at) {
        platform.PointerDown(at);
        engine.Frame();
        platform.PointerUp();
        engine.Frame();
    }
};

TEST_F(EventSystemTest, PressPicksTheTopmostActiveEnabledInteractableButton) {
    // Four buttons over the same spot, in hierarchy order; the later ones are drawn on top.
    auto& panel = engine.scene().CreateObject("panel", &canvas.transform());
    auto& bottom = MakeButton("bottom", {270, 500}, &panel.transform());
    auto& middle = MakeButton("middle", {270, 500});
    auto& upper = MakeButton("upper", {270, 500});
    auto& top = MakeButton("top", {270, 500});
    (void)bottom;

    Tap({270, 500});
    top.gameObject().SetActive(false);
    Tap({270, 500});
    upper.SetEnabled(false);
    Tap({270, 500});
    middle.interactable = false;
    Tap({270, 500});
    panel.SetActive(false);  // the last one left sits under an inactive parent
    Tap({270, 500});
    Tap({50, 50});  // nothing there

    EXPECT_EQ(clicks, (std::vector<std::string>{"top", "upper", "middle", "bottom"}));
    EXPECT_EQ(EventSystem::ButtonAt(engine.scene(), {270, 500}), nullptr);
}

TEST_F(EventSystemTest, ReleaseClicksOnlyInsideTheButtonThatWasPressed) {
    auto& a = MakeButton("a", {150, 500});
    MakeButton("b", {400, 500});

    // Pressed on a, dragged onto b and released there: no click at all.
    platform.PointerDown({150, 500});
    engine.Frame();
    EXPECT_TRUE(a.pressed());
    EXPECT_EQ(clicks.size(), 0u);  // a press alone never clicks
    platform.PointerMove({400, 500});
    engine.Frame();
    EXPECT_FALSE(a.pressed());  // held, but the pointer left it
    platform.PointerUp();
    engine.Frame();
    EXPECT_TRUE(clicks.empty());

    // Pressed on a, wandered off and back, released inside: one click.
    platform.PointerDown({150, 500});
    engine.Frame();
    platform.PointerMove({150, 900});
    engine.Frame();
    platform.PointerMove({160, 510});
    engine.Frame();
    EXPECT_TRUE(a.pressed());
    platform.PointerUp();
    engine.Frame();
    EXPECT_FALSE(a.pressed());
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));

    // Deactivated while held: the release clicks nothing.
    platform.PointerDown({150, 500});
    engine.Frame();
    a.gameObject().SetActive(false);
    platform.PointerUp();
    engine.Frame();
    EXPECT_EQ(clicks.size(), 1u);
    EXPECT_FALSE(a.pressed());
}

TEST_F(EventSystemTest, PressAndReleaseInOneFrameClicks) {
    MakeButton("a", {150, 500});
    platform.SetNextPointer({true, false, true, {150, 500}});
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"a"}));
}

TEST_F(EventSystemTest, HitTestingFollowsSlidingAndScaledScreens) {
    auto& screen = engine.scene().CreateObject("screen", &canvas.transform());
    screen.AddComponent<RectTransform>();
    MakeButton("slid", {270, 500}, &screen.transform());
    screen.transform().SetLocalPosition({-1080, 0, 0});  // slid out to the left
    Tap({270, 500});
    Tap({-810, 500});  // off screen, but that is where it now sits
    EXPECT_EQ(clicks, (std::vector<std::string>{"slid"}));

    // Back in place but at a tenth of its size, as a popup starts: the button is 20 x 10 pixels
    // around (270, 576.5), pulled towards the screen's centre.
    screen.transform().SetLocalPosition({0, 0, 0});
    screen.transform().SetLocalScale({0.1f, 0.1f, 1});
    Tap({270, 500});
    Tap({279, 580});
    EXPECT_EQ(clicks, (std::vector<std::string>{"slid", "slid"}));
}

TEST_F(EventSystemTest, AListenerMayDestroyItsOwnButton) {
    auto& button = MakeButton("gone", {270, 500});
    button.onClick.AddListener([&] { engine.scene().DestroyImmediate(button.gameObject()); });
    Tap({270, 500});
    EXPECT_EQ(clicks, (std::vector<std::string>{"gone"}));
    EXPECT_EQ(engine.scene().Find("gone"), nullptr);
}

}  // namespace
