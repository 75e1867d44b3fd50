/*
 * Creates the container on first use and drives it through its phases. Installers finish before
 * injection starts, since a later binding would not be there to resolve.
 */
#include "engine/di/SceneContext.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace engine::di {

SceneContext& SceneContext::AddInstaller(MonoInstaller& installer) {
    _installers.emplace_back(installer);
    return *this;
}

Container& SceneContext::container() {
    if (!_container) _container = std::make_unique<Container>(gameObject().scene());
    return *_container;
}

void SceneContext::Compose() {
    if (_composed)
        throw std::logic_error(
            fmt::format("engine::di: the scene context on '{}' is already composed", gameObject().name()));
    // Set before any work, so a composition that throws halfway, or an installer that calls
    // Compose itself, meets the logic_error.
    _composed = true;
    Container& c = container();
    c.Install([&] {
        // The size is read on each pass, so an installer appended by a running one is run too.
        for (size_t i = 0; i < _installers.size(); ++i) {
            MonoInstaller* installer = _installers[i].Get();
            if (!installer)
                throw std::runtime_error(
                    fmt::format("engine::di: installer {} of the scene context on '{}' is missing", i,
                                gameObject().name()));
            installer->InstallBindings(c);
        }
    });
    c.InjectScene();
    c.CreateSingleInstances();
    c.InitializeAll();
}

}  // namespace engine::di
