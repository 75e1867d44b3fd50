/*
 * Maps a time on a node's timeline to a pass and a position in it, then renders the way there.
 * MoveTo() starts the node once its delay is over, steps through the passes in between and handles
 * completion; RenderAt() skips positions already shown. A false result means the tree is done, and
 * callers must stop at once.
 */
#include "engine/tween/TweenNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::tween::detail {

// Delay 0.5, pass 2 and 3 loops give 6.5. Zero-length passes are handled first, so they never
// count as endless.
double Node::Total() const {
    const double pass = PassLength();
    if (pass <= 0) return delay;
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return delay + pass * loops;
}

bool Node::Abort() {
    tree->aborted = true;
    return false;
}

bool Node::RenderAt(double q, bool silent) {
    if (q == _q) return true;
    if (!Render(_q, q, silent)) return false;
    _q = q;
    return true;
}

bool Node::MoveTo(double t, bool silent) {
    if (Stopped()) return false;
    const double total = Total();
    // -1 marks "before the start"; a time less than the tolerance below zero is rounding and
    // becomes 0.
    if (t < -kTimeTolerance)
        t = -1;
    else if (t < 0)
        t = 0;
    if (t >= total - kTimeTolerance) t = total;
    if (_begun && t == _t) return true;
    const double before = _t;

    if (!_begun) {
        if (t < delay - kTimeTolerance) {
            _t = t;
            return true;
        }
        if (!Begin()) return Abort();
        _begun = true;
        _pass = 0;
        _q = -1;
    }

    // Where `t` falls: pass index and position within that pass.
    const double pass = PassLength();
    long k = 0;
    double q = -1;
    if (pass <= 0) {
        q = t < delay - kTimeTolerance ? -1 : 0;
    } else if (t == total) {
        k = loops - 1;
        q = Backward(k) ? 0 : pass;
    } else if (t >= delay - kTimeTolerance) {
        // With delay 0.5 and pass 2, t = 3 gives rel 2.5, pass 1 and local 0.5; a yoyo runs that
        // pass backwards, so q is 1.5.
        const double rel = std::max(0.0, t - delay);
        k = static_cast<long>(std::floor(rel / pass));
        const double local = rel - static_cast<double>(k) * pass;
        q = Backward(k) ? pass - local : local;
    }

    if (k > _pass) {
        while (_pass < k) {  // finish the current pass, then start the next one
            if (!RenderAt(Backward(_pass) ? 0 : pass, silent)) return false;
            ++_pass;
            // Rewinds silently, so going back to the start of a pass runs no callbacks.
            if (loopType == LoopType::Restart && !RenderAt(-1, true)) return false;
        }
    } else {
        while (_pass > k) {  // moving back in time (a yoyo sequence holding this node)
            if (!RenderAt(Backward(_pass) ? pass : 0, silent)) return false;
            --_pass;
            if (loopType == LoopType::Restart && !RenderAt(pass, true)) return false;
        }
    }
    if (!RenderAt(q, silent)) return false;
    _t = t;

    if (t == total && before < total) {
        // The tree is shared, so a nested node must not mark it finished: that would end the whole
        // sequence.
        if (state != NodeState::Nested) tree->finished = true;
        if (!silent && onComplete) {
            onComplete();
            if (Stopped()) return false;
        }
    }
    return true;
}

void Node::CompleteNow() {
    if (Done()) return;
    if (loops < 0 && PassLength() > 0) {
        // Endless: end with the current pass, or with the next one when this one runs backwards.
        long k = _begun ? _pass : 0;
        // Passes count from 0: a yoyo stopped in backward pass 3 gets 5 loops and ends on forward
        // pass 4.
        loops = static_cast<int>(k + (Backward(k) ? 2 : 1));
    }
    // Silent, so MoveTo() leaves OnComplete to the call below and it runs once.
    MoveTo(Total(), true);
    if (tree->aborted) return;
    tree->finished = true;
    if (onComplete) onComplete();
}

}  // namespace engine::tween::detail
