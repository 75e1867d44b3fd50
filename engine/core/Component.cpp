/*
 * Runs a component's enable and disable hooks when its flag changes, and passes its routines to
 * the current engine's runner with the component as their owner. Hooks fire here only when the
 * object is active and its scene runs hooks.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    if (_gameObject) _gameObject->scene().StructureChanged();
    if (!_gameObject || !_gameObject->scene().RunsHooks() || !_gameObject->activeInHierarchy()) return;
    if (enabled && !_enableCalled) {
        if (!_awoken) {
            _awoken = true;
            Awake();
        }
        // Set before the hook runs, so an OnEnable that calls SetEnabled(false) still gets its
        // matching OnDisable.
        _enableCalled = true;
        OnEnable();
    } else if (!enabled && _enableCalled) {
        // Engine::Get throws when there is no current engine, hence the check.
        if (Engine::HasCurrent()) Engine::Get().routines().StopAll(*this);
        _enableCalled = false;
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    return _enabled && _gameObject && _gameObject->activeInHierarchy() && !_gameObject->IsDestroyPending();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Get().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(const RoutineHandle& handle) {
    Engine::Get().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Get().routines().StopAll(*this);
}

}  // namespace engine
