#pragma once
// Multicast events: handlers run in subscription order; raising works on a copy of the list so a
// handler may unsubscribe (itself or others) while the event is being raised.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

using EventToken = std::uint64_t;

// The handlers an event holds at one moment. Later subscribers are not in it and unsubscribing
// from the event does not remove anything from it.
template <class... Args>
class EventSnapshot {
public:
    using Handler = std::function<void(Args...)>;
    EventSnapshot() = default;
    explicit EventSnapshot(std::vector<Handler> handlers) : _handlers(std::move(handlers)) {}
    void operator()(Args... args) const {
        for (const auto& h : _handlers) h(args...);
    }
    size_t Size() const { return _handlers.size(); }

private:
    std::vector<Handler> _handlers;
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventToken Subscribe(Handler handler) {
        EventToken token = ++_nextToken;
        _entries.push_back({token, std::make_shared<Handler>(std::move(handler))});
        return token;
    }
    // Removes one subscription; unknown tokens are ignored.
    void Unsubscribe(EventToken token) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->token == token) {
                _entries.erase(it);
                return;
            }
        }
    }
    void Invoke(Args... args) const {
        // Copy the list first: handlers may change the subscriptions while we run them.
        _scratch.clear();
        for (const auto& e : _entries) _scratch.push_back(e.handler);
        auto local = std::move(_scratch);
        for (const auto& h : local) (*h)(args...);
        local.clear();
        if (_scratch.empty()) _scratch = std::move(local);  // keep the capacity for the next raise
    }
    void operator()(Args... args) const { Invoke(args...); }

    EventSnapshot<Args...> Snapshot() const {
        std::vector<Handler> handlers;
        handlers.reserve(_entries.size());
        for (const auto& e : _entries) handlers.push_back(*e.handler);
        return EventSnapshot<Args...>(std::move(handlers));
    }
    size_t Count() const { return _entries.size(); }

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> _entries;
    mutable std::vector<std::shared_ptr<Handler>> _scratch;
    EventToken _nextToken = 0;
};

}  // namespace engine
