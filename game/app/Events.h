#pragma once
// The static, typed publish-and-subscribe bus. Handlers are kept per event class, the class named
// by the template argument (not the run-time class of a published event). A handler may be
// registered more than once under one class; each registration is called on every publish.
//
//   auto onClick = Events::AddListener<AudioEvent>([](engine::Object*, const AudioEvent& e) { ... });
//   Events::Publish(button, AudioEvent{AudioState::ButtonClick});
//   Events::RemoveListener(onClick);
//
// Main thread only.
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "game/app/EventAction.h"

namespace chowline {

class Events {
public:
    Events() = delete;

    // Registers `handler` under TEvent and returns it, to be handed to RemoveListener later.
    // Throws std::invalid_argument for an empty handler.
    template <class TEvent>
    static EventAction<TEvent> AddListener(EventAction<TEvent> handler) {
        if (!handler) throw std::invalid_argument("Events::AddListener: the handler is empty");
        Subscriptions()[typeid(TEvent)].push_back(handler._function);
        return handler;
    }

    // Removes one registration of `handler` under TEvent (the earliest); the class's entry goes
    // with its last handler. Unknown handlers are ignored.
    template <class TEvent>
    static void RemoveListener(const EventAction<TEvent>& handler) {
        auto& subscriptions = Subscriptions();
        auto entry = subscriptions.find(typeid(TEvent));
        if (entry == subscriptions.end()) return;
        auto& handlers = entry->second;
        for (auto it = handlers.begin(); it != handlers.end(); ++it) {
            if (*it == handler._function) {
                handlers.erase(it);
                break;
            }
        }
        if (handlers.empty()) subscriptions.erase(entry);
    }

    // Calls every handler registered under TEvent, in registration order. The handlers are taken
    // before the first call, so a handler may add or remove handlers; an error raised by a
    // handler stops the rest and reaches the publisher.
    template <class TEvent>
    static void Publish(engine::Object* sender, const TEvent& args) {
        static_assert(std::is_base_of_v<EventBase, TEvent>, "bus events derive from EventBase");
        auto& subscriptions = Subscriptions();
        auto entry = subscriptions.find(typeid(TEvent));
        if (entry == subscriptions.end()) return;
        const std::vector<std::shared_ptr<const void>> handlers = entry->second;
        using Function = typename EventAction<TEvent>::Function;
        for (const auto& h : handlers) (*std::static_pointer_cast<const Function>(h))(sender, args);
    }

    // Whether TEvent has an entry, i.e. at least one registered handler.
    template <class TEvent>
    static bool HasListeners() {
        return Subscriptions().contains(typeid(TEvent));
    }

private:
    // Event class -> its handlers, each the shared callable of an EventAction<that class>.
    static std::unordered_map<std::type_index, std::vector<std::shared_ptr<const void>>>& Subscriptions();
};

}  // namespace chowline
