#pragma once
// A small state machine that switches between registered states by type and reports every
// effective switch through StateChanged(previous, current).
#include <type_traits>
#include <vector>

#include "engine/core/Event.h"
#include "game/app/IState.h"
#include "game/app/IStateExecutable.h"
#include "game/app/StateHandle.h"

namespace chowline {

template <class T>
class StateMachine : public IStateExecutable<T> {
    static_assert(std::is_base_of_v<IState, T>, "T must implement IState");

public:
    StateMachine() {
        StateChanged.Subscribe([](T*, T*) {});
    }
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Appends the state (the same state may be appended twice); returns this machine for chaining.
    template <class TState>
    StateMachine& PushState(TState& state) {
        static_assert(std::is_base_of_v<T, TState>, "TState must be T or derive from it");
        _states.emplace_back(static_cast<T*>(&state));
        return *this;
    }

    using IStateExecutable<T>::Execute;

    T* Current() const { return _current.Get(); }

    // After every effective switch: (previous state or null, current state).
    engine::Event<T*, T*> StateChanged;

protected:
    bool ExecuteFirst(bool (*matches)(T* state)) override {
        for (const auto& handle : _states) {
            T* state = handle.Get();
            if (state && matches(state)) {
                SetCurrent(state);
                return true;
            }
        }
        return false;
    }

private:
    void SetCurrent(T* state) {
        T* previous = _current.Get();
        if (state == previous) return;
        if (previous) previous->Exit();
        _current = state;
        if (state) state->Enter();
        StateChanged(previous, _current.Get());
    }

    std::vector<StateHandle<T>> _states;  // in registration order
    StateHandle<T> _current;
};

}  // namespace chowline
