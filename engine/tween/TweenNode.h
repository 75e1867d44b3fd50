#pragma once
// The timeline behind a tween handle: a value tween or a sequence, moved to a time on its own
// timeline (delay, then `loops` passes) and rendering its values there. Game code uses the handles
// of Tween.h; this is shared by the handles, the sequences and the TweenManager.
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"

namespace engine::tween::detail {

// A boundary (the end of a tween, of a delay, a sequence callback) within this many seconds counts
// as reached. Frame steps summed over a tween can fall a hair short of its duration (a float step,
// a time scale); without the tolerance such a tween would complete one frame late.
inline constexpr double kTimeTolerance = 1e-5;

// Shared by every node of one top-level tween or sequence.
struct Tree {
    bool aborted = false;   // killed, or a target was destroyed: nothing more is touched or called
    bool finished = false;  // the top-level node reached its end
};

enum class NodeState {
    Queued,   // made, not yet advanced by the manager: may still be put in a sequence
    Running,  // advanced by the manager
    Nested,   // owned and moved by a sequence
};

class Node {
public:
    virtual ~Node() = default;

    Ease ease = Ease::OutQuad;
    float delay = 0.f;
    int loops = 1;  // -1: endless
    LoopType loopType = LoopType::Restart;
    std::function<void()> onComplete;
    bool paused = false;
    NodeState state = NodeState::Queued;
    std::shared_ptr<Tree> tree = std::make_shared<Tree>();

    // Seconds on this node's timeline (delay included); 0 until it first moves.
    double Time() const { return _t < 0 ? 0 : _t; }
    // Delay plus all loops; infinite when endless. A node whose pass lasts 0 s plays once.
    double Total() const;
    bool Done() const { return tree->aborted || tree->finished; }
    bool HasBegun() const { return _begun; }

    // Moves the playhead to `t` seconds (negative: before the start), rendering the values on the
    // way and, unless silent, running the callbacks passed. Reaching the end moving forward runs
    // OnComplete. Returns false once the tree is done (also when a callback ended it meanwhile).
    bool MoveTo(double t, bool silent);
    // Kill with completion: jumps silently to where the tween would end (for endless loops: the end
    // of the current forward pass), then runs OnComplete. No callback when a target is gone.
    void CompleteNow();
    // Makes this node (and what it holds) part of `shared`.
    virtual void JoinTree(const std::shared_ptr<Tree>& shared) { tree = shared; }

protected:
    // Captures the start values when the node starts; false when a target is gone.
    virtual bool Begin() = 0;
    // Renders pass position `to` (seconds into a pass, -1 = before its start) coming from `from`.
    // Returns false once the tree is done.
    virtual bool Render(double from, double to, bool silent) = 0;
    // Length of one pass in seconds.
    virtual double PassLength() const = 0;
    // Marks the tree aborted; returns false for convenience.
    bool Abort();
    bool Stopped() const { return Done(); }

private:
    bool Backward(long pass) const { return loopType == LoopType::Yoyo && pass % 2 == 1; }
    bool RenderAt(double q, bool silent);

    double _t = 0;  // playhead; -1 = before the start (only after moving back)
    bool _begun = false;
    long _pass = 0;
    double _q = -1;  // position in the current pass
};

}  // namespace engine::tween::detail
