#include "engine/ui/ClickEvent.h"

#include <algorithm>

namespace engine::ui {

EventToken ClickEvent::AddListener(Listener listener) {
    EventToken token = ++_nextToken;
    _runtime.push_back({token, std::make_shared<Listener>(std::move(listener))});
    return token;
}

void ClickEvent::RemoveListener(EventToken token) {
    auto it =
        std::find_if(_runtime.begin(), _runtime.end(), [&](const Entry& e) { return e.token == token; });
    if (it != _runtime.end()) _runtime.erase(it);
}

void ClickEvent::RemoveAllListeners() {
    _runtime.clear();
}

void ClickEvent::AddPersistentListener(Listener listener) {
    _persistent.push_back(std::make_shared<Listener>(std::move(listener)));
}

void ClickEvent::Invoke() const {
    // Run over a copy: listeners may change the lists, or destroy the button that owns this event.
    std::weak_ptr<char> alive = _life;
    auto local = std::move(_scratch);
    local.clear();
    local.insert(local.end(), _persistent.begin(), _persistent.end());
    for (const auto& e : _runtime) local.push_back(e.listener);
    for (const auto& listener : local)
        if (*listener) (*listener)();
    if (alive.expired()) return;
    local.clear();
    if (_scratch.empty()) _scratch = std::move(local);  // keep the capacity for the next click
}

}  // namespace engine::ui
