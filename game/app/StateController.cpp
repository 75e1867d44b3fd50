#include "game/app/StateController.h"

#include <algorithm>

namespace chowline {

StateController& StateController::PushState(IApplicationState& state) {
    bool known =
        std::any_of(_states.begin(), _states.end(), [&](const auto& h) { return h.Get() == &state; });
    if (!known) _states.emplace_back(&state);
    return *this;
}

void StateController::SetCurrentState(IApplicationState* state) {
    IApplicationState* current = _currentState.Get();
    if (state == current) return;
    if (current) current->ExitState();
    // Read after ExitState has returned: that is still the old state.
    IApplicationState* routeFrom = _currentState.Get();
    _currentState = state;
    // Current before EnterState runs, so that EnterState may switch on at once.
    if (state) state->EnterState(*this, routeFrom);
}

void StateController::CloseCurrent() {
    if (auto* current = _currentState.Get()) current->ExitState();
}

}  // namespace chowline
