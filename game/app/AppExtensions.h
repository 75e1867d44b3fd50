#pragma once
// Show/hide and frame-routine helpers for screens and states.
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace chowline {

class AppExtensions {
public:
    AppExtensions() = delete;

    static void Enable(engine::GameObject& target);
    static void Disable(engine::GameObject& target);
    // The component's scene object is shown or hidden; the component's own enabled flag stays.
    static void Enable(engine::Component& target);
    static void Disable(engine::Component& target);

    // Starts the routine on AppRoot::Instance() and returns its handle.
    static engine::RoutineHandle PlayCoroutine(engine::Routine target);
    // Stops the routine on AppRoot::Instance(); an empty handle does nothing (and needs no AppRoot).
    static void Stop(const engine::RoutineHandle& target);
};

}  // namespace chowline
