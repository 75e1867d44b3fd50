/*
 * Turns calls on weak handles into changes to nodes that the manager or a sequence owns. Controls
 * and queries lock the handle through Live(), which yields null once the tween has ended. Building
 * calls go through Building() and, when they take a tween, Placeable(), which throw on a dead
 * handle instead of ignoring it. A new sequence enters the manager's queue at once and can be
 * built only while it is Queued. Placing a tween makes it Nested, after which delay, loop, pause
 * and kill calls on it throw.
 */
#include "engine/tween/Tween.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/tween/SequenceNode.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

using detail::Node;
using detail::NodeState;
using detail::SequenceNode;

namespace {

void RequireTopLevel(const Node& node, const char* what) {
    if (node.state == NodeState::Nested)
        throw std::logic_error(std::string(what) +
                               ": this tween belongs to a sequence; control the sequence instead");
}

void RequireSeconds(float seconds, const char* what) {
    if (!std::isfinite(seconds) || seconds < 0.f)
        throw std::invalid_argument(std::string(what) + ": seconds must be finite and >= 0, got " +
                                    std::to_string(seconds));
}

}  // namespace

template <class Self>
std::shared_ptr<Node> Controls<Self>::Live() const {
    // A successful lock is not enough: an ended node stays in the manager's list until the end of
    // the update, so Done() is checked too.
    auto node = _node.lock();
    if (!node || node->Done()) return nullptr;
    return node;
}

template <class Self>
Self Controls<Self>::SetEase(Ease ease) const {
    // No top-level check here: the ease of a tween inside a sequence may still be changed.
    if (auto node = Live()) node->ease = ease;
    return self();
}

template <class Self>
Self Controls<Self>::SetDelay(float seconds) const {
    // Checked before Live(), so a bad value throws even when the handle is empty or ended.
    RequireSeconds(seconds, "SetDelay");
    if (auto node = Live()) {
        RequireTopLevel(*node, "SetDelay");
        node->delay = seconds;
    }
    return self();
}

template <class Self>
Self Controls<Self>::SetLoops(int count, LoopType type) const {
    if (count == 0 || count < -1)
        throw std::invalid_argument("SetLoops: count must be -1 (endless) or at least 1, got " +
                                    std::to_string(count));
    if (auto node = Live()) {
        RequireTopLevel(*node, "SetLoops");
        node->loops = count;
        node->loopType = type;
    }
    return self();
}

template <class Self>
Self Controls<Self>::OnComplete(std::function<void()> callback) const {
    if (auto node = Live()) node->onComplete = std::move(callback);
    return self();
}

template <class Self>
Self Controls<Self>::Pause() const {
    if (auto node = Live()) {
        RequireTopLevel(*node, "Pause");
        node->paused = true;
    }
    return self();
}

template <class Self>
Self Controls<Self>::Play() const {
    if (auto node = Live()) {
        RequireTopLevel(*node, "Play");
        node->paused = false;
    }
    return self();
}

template <class Self>
void Controls<Self>::Kill(bool complete) const {
    auto node = Live();  // keeps the node alive while its callback runs
    if (!node) return;
    RequireTopLevel(*node, "Kill");
    // Both paths only change the node and its tree. The manager drops the node later, so a tween
    // callback can call Kill while the manager loops over its list.
    if (complete)
        node->CompleteNow();
    else
        node->tree->aborted = true;
}

template <class Self>
bool Controls<Self>::IsActive() const {
    return Live() != nullptr;
}

template <class Self>
float Controls<Self>::Elapsed() const {
    auto node = Live();
    return node ? static_cast<float>(node->Time()) : 0.f;
}

// The members are defined in this source file and the header declares these instantiations extern,
// so another Self type would need its own line here.
template class Controls<Tween>;
template class Controls<Sequence>;

namespace {

// The sequence behind `handle`, checked to still be open for building.
std::shared_ptr<SequenceNode> Building(const std::shared_ptr<Node>& node, const char* what) {
    if (!node) throw std::logic_error(std::string(what) + ": the sequence handle is empty or has ended");
    if (node->state != NodeState::Queued)
        throw std::logic_error(std::string(what) +
                               ": build a sequence in the frame it is made, before it starts" +
                               " or goes into another sequence");
    // The cast holds because a non-empty Sequence handle starts in Create(), which makes a
    // SequenceNode; a Sequence converts to Tween, but not back.
    return std::static_pointer_cast<SequenceNode>(node);
}

// Checks that a tween may be placed and claims it for the sequence. The state changes only after
// the last check, so a throw leaves the tween playing on its own.
std::shared_ptr<Node> Placeable(const std::shared_ptr<SequenceNode>& seq, const std::weak_ptr<Node>& handle,
                                const char* what) {
    auto child = handle.lock();
    if (!child || child->Done())
        throw std::invalid_argument(std::string(what) + ": the tween handle is empty or its tween has ended");
    // A Sequence converts to Tween, so seq.Append(seq) compiles; it would make the node own
    // itself.
    if (child == seq) throw std::invalid_argument(std::string(what) + ": a sequence cannot hold itself");
    if (child->state == NodeState::Nested)
        throw std::logic_error(std::string(what) + ": the tween already belongs to a sequence");
    if (child->state != NodeState::Queued)
        throw std::logic_error(std::string(what) +
                               ": the tween has already started; add tweens in the frame they are made");
    // Total() is infinite only for endless passes longer than 0 s; with 0 s passes it is just the
    // delay, so such a tween is accepted.
    if (std::isinf(child->Total()))
        throw std::logic_error(std::string(what) + ": a tween with endless loops cannot go into a sequence");
    // The manager's queue still holds the child; its next update skips and drops entries that are
    // no longer Queued, so the sequence alone moves it.
    child->state = NodeState::Nested;
    return child;
}

}  // namespace

Sequence Sequence::Create() {
    auto node = std::make_shared<SequenceNode>();
    // The handle is weak, so the manager must take the node before the local pointer goes away.
    Engine::Get().tweens().Add(node);
    return Sequence(node);
}

Sequence Sequence::Append(const Tween& tween) const {
    // Building() must come before Placeable(): if it threw afterwards, the tween would already be
    // Nested with no sequence to move it.
    auto seq = Building(Live(), "Sequence::Append");
    auto child = Placeable(seq, tween._node, "Sequence::Append");
    seq->Add(seq->Length(), std::move(child));
    return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
    auto seq = Building(Live(), "Sequence::Join");
    auto child = Placeable(seq, tween._node, "Sequence::Join");
    seq->Add(seq->LastStart(), std::move(child));
    return *this;
}

Sequence Sequence::Insert(float seconds, const Tween& tween) const {
    RequireSeconds(seconds, "Sequence::Insert");
    auto seq = Building(Live(), "Sequence::Insert");
    auto child = Placeable(seq, tween._node, "Sequence::Insert");
    seq->Add(seconds, std::move(child));
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    RequireSeconds(seconds, "Sequence::AppendInterval");
    Building(Live(), "Sequence::AppendInterval")->AddInterval(seconds);
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    Building(Live(), "Sequence::AppendCallback")->AddCallback(std::move(callback));
    return *this;
}

}  // namespace engine::tween
