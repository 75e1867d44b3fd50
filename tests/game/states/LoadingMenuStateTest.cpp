#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/states/LoadingState.h"
#include "game/states/MainMenuState.h"
#include "game/states/MenuFixture.h"

using namespace chowline;

namespace states_test {
namespace {

// The main menu, counting its entries and exits.
class CountedMainMenu : public MainMenuState {
public:
    void EnterState(StateController& c, IApplicationState* from) override {
        ++entered;
        MainMenuState::EnterState(c, from);
    }
    void ExitState() override {
        ++exited;
        MainMenuState::ExitState();
    }
    int entered = 0;
    int exited = 0;
};

class LoadingMenuStateTest : public MenuFixture {
protected:
    // The composition of the three screens: the menu's template, the loading template with its
    // panel group and its label (2 s of loading), and the game screen's stand-in.
    void Compose() {
        ScreenFactory& factory = Factory(
            {&Template("MainMenu", [](engine::GameObject& root) { root.AddComponent<CountedMainMenu>(); }),
             &Template("Loading", [](engine::GameObject& root) {
                 auto& panel = root.AddComponent<engine::ui::CanvasGroup>();
                 auto& label = root.scene()
                                   .CreateObject("Label", &root.transform())
                                   .AddComponent<engine::ui::Label>("LOADING");
                 auto& loading = root.AddComponent<LoadingState>();
                 loading.SetLoadingPanel(&panel);
                 loading.SetLoadingLabel(&label);
                 loading.SetLoadingDelay(2.f);
             })});
        menu = &static_cast<CountedMainMenu&>(factory.Create<MainMenuState>());
        loading = &factory.Create<LoadingState>();
        game = &GameScreen();
        controller.PushState(*loading).PushState(*menu).PushState(*game);
    }
    engine::ui::Label& Label() {
        return *loading->gameObject().GetComponentInChildren<engine::ui::Label>(true);
    }
    engine::ui::CanvasGroup& Panel() { return *loading->GetComponent<engine::ui::CanvasGroup>(); }

    CountedMainMenu* menu = nullptr;
    LoadingState* loading = nullptr;
    GameScreenStandIn* game = nullptr;
};

TEST_F(LoadingMenuStateTest, TheMenuPassesStraightIntoTheGameScreenAndLoadsTheSettingsOnceAtComposition) {
    {
        GameSettings saved{dir.path().string()};
        saved.SetIsMusicOn(false);
        ASSERT_TRUE(saved.Save());
    }
    Compose();
    EXPECT_FALSE(settings.IsMusicOn());  // loaded by the menu's composition

    controller.ExecuteState<MainMenuState>();
    EXPECT_EQ(controller.CurrentState(), game);
    EXPECT_EQ(game->entered, 1);
    EXPECT_EQ(game->routeFrom, menu);
    EXPECT_EQ(menu->entered, 1);
    EXPECT_EQ(menu->exited, 1);
    EXPECT_FALSE(menu->gameObject().activeSelf());  // never shown

    // The file changes on disk; later passes through the menu do not read it again.
    {
        GameSettings other{dir.path().string()};
        ASSERT_TRUE(other.Save());  // music on
    }
    for (int pass = 2; pass <= 3; ++pass) {
        controller.ExecuteState<MainMenuState>();
        EXPECT_EQ(controller.CurrentState(), game);
        EXPECT_EQ(game->entered, pass);
        EXPECT_EQ(game->exited, pass - 1);
    }
    EXPECT_FALSE(settings.IsMusicOn());
}

TEST_F(LoadingMenuStateTest, LoadingFadesThePanelToFivePercentThenStopsTheBlinkAndExecutesTheMenu) {
    Compose();
    struct AtSwitch {
        int frame;
        float panelAlpha;
        bool blinking;
    };
    std::vector<AtSwitch> switches;
    int frame = 0;
    game->onEnter = [&] { switches.push_back({frame, Panel().alpha(), loading->IsBlinking()}); };

    Panel().SetAlpha(0.3f);
    controller.ExecuteState<LoadingState>();
    EXPECT_TRUE(loading->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Panel().alpha(), 1.f);
    EXPECT_TRUE(loading->IsBlinking());

    // 2 s of loading: the wait is over in frame 120 (the 120 float steps of 1/60 s sum to a hair
    // under 2 s, within the clock's tolerance); the 1 s fade made then counts from frame 121 and
    // completes in frame 180.
    for (frame = 1; frame <= 179; ++frame) {
        engine.Frame();
        ASSERT_TRUE(loading->IsBlinking()) << frame;
    }
    EXPECT_TRUE(switches.empty());
    EXPECT_GT(Panel().alpha(), 0.05f);
    engine.Frame();
    ASSERT_EQ(switches.size(), 1u);
    EXPECT_EQ(switches[0].frame, 180);
    EXPECT_NEAR(engine.clock().time(), 3.f, 1e-4f);
    EXPECT_FLOAT_EQ(switches[0].panelAlpha, 0.05f);
    EXPECT_FALSE(switches[0].blinking);  // killed by the switch, just before it
    EXPECT_EQ(menu->entered, 1);
    EXPECT_EQ(controller.CurrentState(), game);
    EXPECT_FALSE(loading->gameObject().activeSelf());

    const float frozen = Label().alpha();
    engine.RunFrames(30);
    EXPECT_FLOAT_EQ(Label().alpha(), frozen);
    EXPECT_FLOAT_EQ(Panel().alpha(), 0.05f);
}

TEST_F(LoadingMenuStateTest, TheLabelBlinksOutInHalfABlinkAndBackWithoutEnd) {
    Compose();
    loading->SetLoadingDelay(10.f);
    controller.ExecuteState<LoadingState>();
    engine.RunFrames(15);
    EXPECT_NEAR(Label().alpha(), 0.25f, 1e-4f);  // quadratic ease-out, half way
    for (int halfBlink = 1; halfBlink <= 12; ++halfBlink) {
        engine.RunFrames(halfBlink == 1 ? 15 : 30);
        EXPECT_NEAR(Label().alpha(), halfBlink % 2 == 1 ? 0.f : 1.f, 1e-5f) << halfBlink;
    }
    EXPECT_TRUE(loading->IsBlinking());
}

TEST_F(LoadingMenuStateTest, DelaysOutsideOneToTenSecondsAreRefused) {
    Compose();
    for (float bad : {0.f, 0.99f, 10.5f, -1.f}) {
        EXPECT_THROW(loading->SetLoadingDelay(bad), std::invalid_argument) << bad;
        EXPECT_THROW(loading->SetBlinkDelay(bad), std::invalid_argument) << bad;
    }
    loading->SetBlinkDelay(10.f);
    EXPECT_FLOAT_EQ(loading->BlinkDelay(), 10.f);
    EXPECT_FLOAT_EQ(loading->LoadingDelay(), 2.f);
}

}  // namespace
}  // namespace states_test
