#pragma once
// Screens for the screen tests: a journal of their hooks, templates built in code, and a factory
// made by the container the way the screen installer binds it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/di/Container.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/app/IApplicationState.h"
#include "game/app/ScreenRoot.h"
#include "game/ui/ScreenFactory.h"
#include "game/ui/ScreenLayout.h"

namespace screens_test {

using namespace chowline;

inline std::vector<std::string> journal;

// Opens the protected operations to the tests and records the hooks as "<tag>.<hook>".
class TestScreen : public ScreenLayout {
public:
    std::string tag = "screen";
    using ScreenLayout::Await;
    using ScreenLayout::CloseAllChildren;
    using ScreenLayout::CreateScreen;
    using ScreenLayout::OnButtonClick;
    using ScreenLayout::RemoveAllListeners;
    using ScreenLayout::TryGetButton;
    using ScreenLayout::TryGetWidget;

protected:
    void OnShow() override { journal.push_back(tag + ".OnShow"); }
    void OnHide() override { journal.push_back(tag + ".OnHide"); }
    void OnCloseScreen() override { journal.push_back(tag + ".OnCloseScreen"); }
};
class BaseScreen : public TestScreen {};
class DerivedScreen : public BaseScreen {};
class StateScreen : public TestScreen, public IApplicationState {
public:
    void EnterState(StateController&, IApplicationState*) override {}
    void ExitState() override {}
};

class ScreenFixture : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }

    // A template whose root carries a T and nothing else.
    template <class T>
    const engine::Prefab& Template(const std::string& name) {
        return *prefabs.emplace_back(std::make_unique<engine::Prefab>(
            name, assets, [](engine::GameObject& root) { root.AddComponent<T>(); }));
    }
    // The factory over `templates`, made by the container.
    ScreenFactory& Factory(ScreenTemplates templates) {
        container.Bind<ScreenTemplates>().FromValue(std::move(templates)).WhenInjectedInto<ScreenFactory>();
        container.Bind<engine::Transform>().FromInstance(root.transform()).WhenInjectedInto<ScreenFactory>();
        container.BindInterfacesAndSelfTo<ScreenFactory>().AsSingle();
        return container.Resolve<ScreenFactory>();
    }
    std::vector<engine::GameObject*> RootChildren() const {
        std::vector<engine::GameObject*> out;
        for (const auto& child : root.children()) out.push_back(child.get());
        return out;
    }

    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    engine::Scene& scene = engine.scene();
    engine::Scene assets{false};
    std::vector<std::unique_ptr<engine::Prefab>> prefabs;
    engine::di::Container container{scene};
    engine::GameObject& root = [this]() -> engine::GameObject& {
        engine::GameObject& r = scene.CreateObject("ScreenRoot");
        r.AddComponent<ScreenRoot>();
        return r;
    }();
};

}  // namespace screens_test
