#pragma once
// Handles to tweens and sequences. A handle is weak: the TweenManager owns what runs, and every
// call on a handle whose tween has ended (completed, killed, or dropped because its target was
// destroyed) does nothing; queries then answer "inactive". Setters chain and replace earlier
// settings (a second OnComplete replaces the first).
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine::tween {

namespace detail {
class Node;
}

class Tween;
class Sequence;

// What tweens and sequences share. Kill, Pause, Play, SetDelay and SetLoops act on top-level tweens
// only; on a tween inside a sequence they throw std::logic_error (control the sequence instead).
template <class Self>
class Controls {
public:
    Self SetEase(Ease ease) const;
    // Seconds before it starts; its start values are read when the delay is over.
    Self SetDelay(float seconds) const;
    // `count` passes (-1: endless). Set before the tween goes into a sequence.
    Self SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Runs once, in the frame it completes (not when killed without completing). Replaces.
    Self OnComplete(std::function<void()> callback) const;
    // Tweens play on their own from the frame they are made; Pause holds one, Play lets it go on.
    Self Pause() const;
    Self Play() const;
    // Without `complete`: stops where it stands, no callback. With it: jumps to the end values
    // (for endless loops: the end of the current forward pass) and runs OnComplete; callbacks
    // inside a sequence that were not yet reached are skipped.
    void Kill(bool complete = false) const;

    // Running, or waiting for its first update or its delay.
    bool IsActive() const;
    // Seconds since it began (delay and earlier loops included); 0 when inactive.
    float Elapsed() const;

protected:
    Controls() = default;
    explicit Controls(std::weak_ptr<detail::Node> node) : _node(std::move(node)) {}
    std::shared_ptr<detail::Node> Live() const;
    const Self& self() const { return static_cast<const Self&>(*this); }

    std::weak_ptr<detail::Node> _node;

    friend class Sequence;
};

// A handle to one value tween (made by the functions of Tweens.h) or to a sequence put in another.
class Tween : public Controls<Tween> {
public:
    Tween() = default;  // empty: every call does nothing
    explicit Tween(std::weak_ptr<detail::Node> node) : Controls(std::move(node)) {}
};

// A handle to a sequence. Build it in the frame it is made (it starts in that frame's tween
// update); the building calls throw std::logic_error once it has started, and take only tweens that
// have not started and belong to no other sequence.
class Sequence : public Controls<Sequence> {
public:
    Sequence() = default;  // empty: every call does nothing, building calls throw
    // A new, empty sequence, already queued to play.
    static Sequence Create();

    // After everything added so far.
    Sequence Append(const Tween& tween) const;
    // Together with the last thing added (same start time).
    Sequence Join(const Tween& tween) const;
    // At `seconds` from the sequence's start, whatever else is there.
    Sequence Insert(float seconds, const Tween& tween) const;
    // A pause after everything added so far.
    Sequence AppendInterval(float seconds) const;
    // A callback run when the sequence reaches the end of everything added so far.
    Sequence AppendCallback(std::function<void()> callback) const;

    // To put this sequence inside another one.
    operator Tween() const { return Tween(_node); }

private:
    explicit Sequence(std::weak_ptr<detail::Node> node) : Controls(std::move(node)) {}
};

extern template class Controls<Tween>;
extern template class Controls<Sequence>;

}  // namespace engine::tween
