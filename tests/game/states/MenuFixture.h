#pragma once
// What the application and game-loop state tests share: an engine over a temporary data folder,
// the container with the screen factory and the settings bound as the installers bind them, the
// AppRoot for frame routines, the application state controller, and stand-ins for the game
// screen and the play state.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/di/Container.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/app/AppRoot.h"
#include "game/app/ScreenRoot.h"
#include "game/app/StateController.h"
#include "game/settings/GameSettings.h"
#include "game/states/GameLoopState.h"
#include "game/states/GameState.h"
#include "game/ui/ScreenFactory.h"
#include "support/TempDir.h"

namespace states_test {

using namespace chowline;

// The game screen's place: records its entries and exits instead of starting a level.
class GameScreenStandIn : public GameState {
public:
    void EnterState(StateController&, IApplicationState* from) override {
        ++entered;
        routeFrom = from;
        if (onEnter) onEnter();
    }
    void ExitState() override { ++exited; }

    int entered = 0;
    int exited = 0;
    IApplicationState* routeFrom = nullptr;
    std::function<void()> onEnter;
};

// A game-loop state with no work of its own: the play state's place.
class IdleState : public GameLoopState {
protected:
    void OnEnterState() override {}
};

class MenuFixture : public ::testing::Test {
protected:
    // A screen template whose root is filled by `build`.
    const engine::Prefab& Template(const std::string& name, engine::Prefab::Builder build) {
        return *prefabs.emplace_back(std::make_unique<engine::Prefab>(name, assets, std::move(build)));
    }
    // Binds the templates and the factory as the screen installer does; once per test.
    ScreenFactory& Factory(ScreenTemplates templates = {}) {
        container.Bind<ScreenTemplates>().FromValue(std::move(templates)).WhenInjectedInto<ScreenFactory>();
        container.Bind<engine::Transform>()
            .FromInstance(screenRoot.transform())
            .WhenInjectedInto<ScreenFactory>();
        container.BindInterfacesAndSelfTo<ScreenFactory>().AsSingle();
        container.Bind<GameSettings>().FromInstance(settings);
        return container.Resolve<ScreenFactory>();
    }
    // The game screen's stand-in on an object of its own, not injected.
    GameScreenStandIn& GameScreen() {
        return scene.CreateObject("GameState").AddComponent<GameScreenStandIn>();
    }
    bool SettingsFileExists() const { return std::filesystem::exists(settings.FilePath()); }

    TempDir dir;
    engine::HeadlessPlatform platform{dir.path(), 1.f / 60};
    engine::Engine engine{platform, 1};
    engine::Scene& scene = engine.scene();
    engine::Scene assets{false};
    std::vector<std::unique_ptr<engine::Prefab>> prefabs;
    engine::di::Container container{scene};
    engine::GameObject& screenRoot = [this]() -> engine::GameObject& {
        engine::GameObject& r = scene.CreateObject("ScreenRoot");
        r.AddComponent<ScreenRoot>();
        return r;
    }();
    AppRoot& appRoot = scene.CreateObject("AppRoot").AddComponent<AppRoot>();
    GameSettings settings{dir.path().string()};
    StateController controller;
};

}  // namespace states_test
