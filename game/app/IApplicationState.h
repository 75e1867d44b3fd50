#pragma once
// An application state (loading screen, main menu, game screen), switched by the StateController.
namespace chowline {

class StateController;

class IApplicationState {
public:
    virtual ~IApplicationState() = default;
    // The state becomes current. `routeFrom` is the state that was current before, null for the
    // first state. The state may execute another state from here (a nested switch).
    virtual void EnterState(StateController& controller, IApplicationState* routeFrom) = 0;
    // The state stops being current.
    virtual void ExitState() = 0;
};

}  // namespace chowline
