#pragma once
// The scene's composition root: owns the scene's container and composes it once, when asked.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "engine/di/MonoInstaller.h"

namespace engine::di {

class SceneContext : public Component {
public:
    // Authored: the installers, in the order Compose runs them.
    std::vector<Ref<MonoInstaller>>& installers() { return _installers; }
    SceneContext& AddInstaller(MonoInstaller& installer);

    // Once: runs the installers in order, injects every component of the scene (inactive included,
    // hierarchy order), creates the single objects nobody asked for, then makes the start-up call.
    void Compose();
    bool composed() const { return _composed; }

    // The container over this component's scene; it lives as long as this component.
    Container& container();

private:
    std::vector<Ref<MonoInstaller>> _installers;
    std::unique_ptr<Container> _container;
    bool _composed = false;
};

}  // namespace engine::di
