#pragma once
// An installer: a scene component that makes bindings when its SceneContext composes.
#include "engine/core/Component.h"

namespace engine::di {

class Container;

class MonoInstaller : public Component {
public:
    // Makes this installer's bindings. Nothing can be resolved yet; scene look-ups happen now.
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine::di
