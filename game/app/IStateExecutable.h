#pragma once
// The narrow face of a StateMachine<T> through which its states request the next state.
#include <type_traits>

namespace chowline {

template <class T>
class IStateExecutable {
public:
    virtual ~IStateExecutable() = default;

    // Switches to the first registered state that is a TState (T or derived, matched with
    // dynamic_cast). False, changing nothing, when there is none; true otherwise, also when that
    // state was already current.
    template <class TState>
    bool Execute() {
        static_assert(std::is_base_of_v<T, TState>, "TState must be T or derive from it");
        return ExecuteFirst([](T* state) { return dynamic_cast<TState*>(state) != nullptr; });
    }

protected:
    // A virtual member cannot be a template: Execute hands its type test over as a predicate.
    virtual bool ExecuteFirst(bool (*matches)(T* state)) = 0;
};

}  // namespace chowline
