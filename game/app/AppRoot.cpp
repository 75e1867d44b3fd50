/*
 * Looks up the scene's AppRoot on first use and reuses it until the cached reference goes empty;
 * finding none is an error.
 */
#include "game/app/AppRoot.h"

#include <stdexcept>

#include "engine/core/Engine.h"

namespace chowline {

engine::Ref<AppRoot> AppRoot::_instance;

AppRoot& AppRoot::Instance() {
    if (!_instance) _instance = engine::Engine::Get().scene().FindObjectOfType<AppRoot>();
    if (!_instance)
        throw std::runtime_error("AppRoot is required! Its needs to be added as a child to the Entry.");
    return *_instance;
}

}  // namespace chowline
