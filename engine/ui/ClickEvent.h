#pragma once
// A button's click event. Authored ("persistent") listeners belong to the content and stay for the
// button's life; run-time listeners are added and removed by code. Invoking runs the authored ones
// first, then the run-time ones, each in the order they were added, over the list as it stood when
// the click began: listeners added or removed by a listener take effect from the next click.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Event.h"

namespace engine::ui {

class ClickEvent {
public:
    using Listener = std::function<void()>;

    ClickEvent() = default;
    ClickEvent(const ClickEvent&) = delete;
    ClickEvent& operator=(const ClickEvent&) = delete;

    // A run-time listener; the token removes it again.
    EventToken AddListener(Listener listener);
    // Removes one run-time listener; unknown tokens are ignored.
    void RemoveListener(EventToken token);
    // Removes every run-time listener; authored listeners stay.
    void RemoveAllListeners();
    // An authored listener: no removal touches it.
    void AddPersistentListener(Listener listener);

    size_t ListenerCount() const { return _runtime.size(); }
    size_t PersistentListenerCount() const { return _persistent.size(); }

    void Invoke() const;

private:
    struct Entry {
        EventToken token;
        std::shared_ptr<Listener> listener;
    };
    std::vector<std::shared_ptr<Listener>> _persistent;
    std::vector<Entry> _runtime;
    EventToken _nextToken = 0;
    mutable std::vector<std::shared_ptr<Listener>> _scratch;  // reused so a click does not allocate
    std::shared_ptr<char> _life = std::make_shared<char>(0);  // tells Invoke a listener destroyed us
};

}  // namespace engine::ui
