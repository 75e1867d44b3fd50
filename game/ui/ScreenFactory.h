#pragma once
// Turns screen templates into live screens: the first template whose prototype carries a T (or a
// class derived from T) is copied under the screen root through the dependency container, so every
// component of the copy is injected (ScreenLayout::Construct included). Copies start inactive.
//
// Composition (the screen installer):
//   c.Bind<ScreenTemplates>().FromInstance(_screenLayouts).WhenInjectedInto<ScreenFactory>();
//   c.Bind<engine::Transform>().FromInstance(_screenRoot->transform()).WhenInjectedInto<ScreenFactory>();
//   c.BindInterfacesAndSelfTo<ScreenFactory>().AsSingle();
// Use:
//   LoadingState& loading = factory.Create<LoadingState>();
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/di/Declare.h"
#include "engine/di/TypeName.h"
#include "game/app/IApplicationState.h"
#include "game/app/IPushStateController.h"
#include "game/app/SequenceSearchError.h"

namespace chowline {

class ScreenLayout;

// The authored screen templates, in order; each prototype's root object carries a ScreenLayout.
// The templates belong to the content and outlive the factory.
class ScreenTemplates : public std::vector<const engine::Prefab*> {
public:
    using vector::vector;
};

class ScreenFactory {
public:
    using Inject = engine::di::Ctor<engine::di::Container&, const ScreenTemplates&, engine::Transform&>;
    // std::invalid_argument for a null template or one whose prototype carries no ScreenLayout.
    ScreenFactory(engine::di::Container& container, const ScreenTemplates& templates,
                  engine::Transform& screenRoot);
    ScreenFactory(const ScreenFactory&) = delete;
    ScreenFactory& operator=(const ScreenFactory&) = delete;

    // A new, injected, inactive T, the last child of the screen root. The template's prototype is
    // deactivated (for good) first. SequenceSearchError when no template carries a T; nothing is
    // made or deactivated then.
    template <class T>
    T& Create() {
        static_assert(std::is_base_of_v<ScreenLayout, T>, "screens derive from ScreenLayout");
        const engine::Prefab& prefab = TemplateFor<T>();
        engine::Transform& root = ScreenRoot();
        prefab.prototype().SetActive(false);
        engine::GameObject& copy = _container.Instantiate(prefab, &root);
        T* screen = copy.GetComponent<T>();
        if (!screen) ThrowBuilderMismatch(prefab, engine::di::TypeName(typeid(T)));
        return *screen;
    }

    // Create<T>(), then registers the screen with `controller` as an application state. With no
    // controller, or a T that is not an application state, it logs an error and registers nothing;
    // the screen is returned either way.
    template <class T>
    T& Create(IPushStateController* controller) {
        T& screen = Create<T>();
        auto* state = dynamic_cast<IApplicationState*>(&screen);
        if (controller && state)
            controller->PushState(*state);
        else
            engine::Log::Error("Could not append state, state controller is NULL.");
        return screen;
    }

    const ScreenTemplates& templates() const { return _templates; }

private:
    template <class T>
    const engine::Prefab& TemplateFor() const {
        for (const engine::Prefab* prefab : _templates)
            if (prefab->prototype().GetComponent<T>()) return *prefab;
        engine::Log::Error("ScreenFactory: no screen template carries a {}", engine::di::TypeName(typeid(T)));
        throw SequenceSearchError();
    }
    // std::logic_error when the root has been destroyed.
    engine::Transform& ScreenRoot() const;
    [[noreturn]] static void ThrowBuilderMismatch(const engine::Prefab& prefab, const std::string& type);

    ScreenTemplates _templates;
    engine::Ref<engine::Transform> _screenRoot;
    engine::di::Container& _container;
};

}  // namespace chowline
