#pragma once
// Registration of application states, the narrow face of the StateController.
namespace chowline {

class IApplicationState;
class StateController;

class IPushStateController {
public:
    virtual ~IPushStateController() = default;
    // Registers `state` (once; pushing it again changes nothing). Returns the controller for chaining.
    virtual StateController& PushState(IApplicationState& state) = 0;
};

}  // namespace chowline
