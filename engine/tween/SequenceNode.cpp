/*
 * Keeps child nodes and callbacks in one list sorted by start time and plays it in either
 * direction. Adding entries extends the length that the ease is stretched over; rendering bends
 * both ends of the time step first, then hands each child its own local time and fires the
 * callbacks the step crosses.
 */
#include "engine/tween/SequenceNode.h"

#include <algorithm>

namespace engine::tween::detail {

void SequenceNode::Insert(Entry entry) {
    // upper_bound places an entry after those with an equal start, so ties keep the order they
    // were added in.
    auto at = std::upper_bound(_entries.begin(), _entries.end(), entry.start,
                               [](double start, const Entry& e) { return start < e.start; });
    _lastStart = entry.start;
    _entries.insert(at, std::move(entry));
}

void SequenceNode::Add(double start, std::shared_ptr<Node> child) {
    _length = std::max(_length, start + child->Total());
    child->JoinTree(tree);
    Insert({start, std::move(child), {}});
}

void SequenceNode::AddCallback(std::function<void()> callback) {
    Insert({_length, nullptr, std::move(callback)});
}

void SequenceNode::AddInterval(double seconds) {
    _lastStart = _length;
    _length += seconds;
}

void SequenceNode::JoinTree(const std::shared_ptr<Tree>& shared) {
    Node::JoinTree(shared);
    for (auto& e : _entries)
        if (e.node) e.node->JoinTree(shared);
}

// With OutQuad and a length of 4, q = 1 becomes 4 * (1 - 0.75^2) = 1.75. Times at or below 0 pass
// unchanged, so a step from before the start still counts as crossing a callback at 0.
double SequenceNode::Warp(double q) const {
    if (ease == Ease::Linear || q <= 0 || _length <= 0) return q;
    return _length * static_cast<double>(EaseValue(ease, static_cast<float>(q / _length)));
}

bool SequenceNode::Render(double from, double to, bool silent) {
    from = Warp(from);
    to = Warp(to);
    constexpr double tol = kTimeTolerance;
    if (to > from) {
        // Forward: earlier entries first, so a later tween on the same value has the last word.
        for (auto& e : _entries) {
            if (e.node) {
                if (to >= e.start - tol && !e.node->MoveTo(to - e.start, silent)) return false;
            } else if (!silent && e.callback && from < e.start - tol && to >= e.start - tol) {
                e.callback();
                if (Stopped()) return false;
            }
        }
    } else {
        // Backward (a yoyo pass or a rewind): the mirror image.
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            auto& e = *it;
            if (e.node) {
                // Children that have not begun are left alone.
                if (e.node->HasBegun() && !e.node->MoveTo(to - e.start, silent)) return false;
            } else if (!silent && e.callback && from > e.start + tol && to <= e.start + tol) {
                e.callback();
                if (Stopped()) return false;
            }
        }
    }
    return true;
}

}  // namespace engine::tween::detail
