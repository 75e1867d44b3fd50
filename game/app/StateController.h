#pragma once
// Holds the registered application states and the current one, and switches between them by class.
#include <cstddef>
#include <type_traits>
#include <vector>

#include "engine/di/Declare.h"
#include "game/app/IApplicationState.h"
#include "game/app/IPushStateController.h"
#include "game/app/SequenceSearchError.h"
#include "game/app/StateHandle.h"

namespace chowline {

class StateController : public IPushStateController {
public:
    using Interfaces = engine::di::Interfaces<IPushStateController>;

    StateController() = default;
    StateController(const StateController&) = delete;
    StateController& operator=(const StateController&) = delete;

    StateController& PushState(IApplicationState& state) override;

    // Switches to the first registered state whose class is T or derives from it. Throws
    // SequenceSearchError when there is none; the current state is then unchanged.
    template <class T>
    void ExecuteState() {
        static_assert(std::is_base_of_v<IApplicationState, T>, "T must be an application state");
        for (const auto& handle : _states) {
            if (auto* state = dynamic_cast<T*>(handle.Get())) {
                SetCurrentState(state);
                return;
            }
        }
        throw SequenceSearchError();
    }

    // The current state, or null.
    IApplicationState* CurrentState() const { return _currentState.Get(); }
    // The switch: nothing happens for the current state; otherwise the current state is exited,
    // the new one stored and then entered with the old one as route. The new state need not be
    // registered.
    void SetCurrentState(IApplicationState* state);
    // Exits the current state but keeps it recorded as current.
    void CloseCurrent();

    // How many states are registered.
    size_t StateCount() const { return _states.size(); }

private:
    std::vector<StateHandle<IApplicationState>> _states;  // in registration order, each state once
    StateHandle<IApplicationState> _currentState;
};

}  // namespace chowline
