#pragma once
// A bus handler for events of class TEvent. Copies share one identity: keep the EventAction that
// Events::AddListener returned to remove that registration later. Two EventActions made from two
// separate callables are different handlers, even if the callables do the same.
#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>

#include "game/app/EventBase.h"

namespace engine {
class Object;
}

namespace chowline {

template <class TEvent>
class EventAction {
    static_assert(std::is_base_of_v<EventBase, TEvent>, "bus events derive from EventBase");

public:
    // `sender` is the object that published (may be null).
    using Function = std::function<void(engine::Object* sender, const TEvent& e)>;

    EventAction() = default;
    template <class F>
    requires(!std::same_as<std::remove_cvref_t<F>, EventAction> &&
             std::is_invocable_v<F&, engine::Object*, const TEvent&>) EventAction(F&& function)
        : _function(std::make_shared<const Function>(std::forward<F>(function))) {}

    void operator()(engine::Object* sender, const TEvent& e) const { (*_function)(sender, e); }
    explicit operator bool() const { return _function && *_function; }
    // Same handler: copies of one EventAction.
    bool operator==(const EventAction& other) const { return _function == other._function; }

private:
    friend class Events;
    std::shared_ptr<const Function> _function;
};

}  // namespace chowline
