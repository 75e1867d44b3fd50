#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <stdexcept>

#include "engine/tween/TweenNode.h"

namespace engine {

using tween::detail::Node;
using tween::detail::NodeState;

TweenManager::TweenManager() = default;
TweenManager::~TweenManager() = default;

void TweenManager::Add(std::shared_ptr<Node> node) {
    _queued.push_back(std::move(node));
}

void TweenManager::BeginFrame() {
    _ready = _queued.size();
}

void TweenManager::Update(float dt) {
    if (_updating) throw std::logic_error("TweenManager::Update called from inside a tween callback");
    _updating = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{_updating};

    // Nodes made in earlier frames start; nodes put in a sequence meanwhile are moved by that
    // sequence instead. Nodes made in this frame keep their place in the queue.
    const size_t ready = std::min(_ready, _queued.size());
    for (size_t i = 0; i < ready; ++i) {
        auto& node = _queued[i];
        if (node->state != NodeState::Queued || node->Done()) continue;
        node->state = NodeState::Running;
        _running.push_back(std::move(node));
    }
    _queued.erase(_queued.begin(), _queued.begin() + static_cast<std::ptrdiff_t>(ready));
    _ready = 0;

    // Callbacks may make tweens (they go to _queued) or kill them (they are only marked), so
    // _running keeps its size and order during the loop.
    const double step = dt > 0.f ? dt : 0.f;
    for (size_t i = 0; i < _running.size(); ++i) {
        Node& node = *_running[i];
        if (node.Done() || node.paused) continue;
        node.MoveTo(node.Time() + step, false);
    }
    std::erase_if(_running, [](const std::shared_ptr<Node>& node) { return node->Done(); });
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const auto& node : _queued)
        if (node->state == NodeState::Queued && !node->Done()) ++count;
    for (const auto& node : _running)
        if (!node->Done()) ++count;
    return count;
}

void TweenManager::KillAll() {
    for (auto& node : _queued)
        if (node->state == NodeState::Queued) node->tree->aborted = true;
    for (auto& node : _running) node->tree->aborted = true;
    if (!_updating) {
        _queued.clear();
        _ready = 0;
        _running.clear();
    }
}

}  // namespace engine
