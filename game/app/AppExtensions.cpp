/*
 * Short forms for switching game objects on and off and for running routines on the shared
 * AppRoot.
 */
#include "game/app/AppExtensions.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/app/AppRoot.h"

namespace chowline {

void AppExtensions::Enable(engine::GameObject& target) {
    target.SetActive(true);
}

void AppExtensions::Disable(engine::GameObject& target) {
    target.SetActive(false);
}

// Acts on the whole owning game object, so its other components are affected too.
void AppExtensions::Enable(engine::Component& target) {
    target.gameObject().SetActive(true);
}

void AppExtensions::Disable(engine::Component& target) {
    target.gameObject().SetActive(false);
}

engine::RoutineHandle AppExtensions::PlayCoroutine(engine::Routine target) {
    return AppRoot::Instance().StartRoutine(std::move(target));
}

void AppExtensions::Stop(const engine::RoutineHandle& target) {
    // A null handle returns before AppRoot is touched, so callers may stop a routine they never
    // started.
    if (target == nullptr) return;
    AppRoot::Instance().StopRoutine(target);
}

}  // namespace chowline
