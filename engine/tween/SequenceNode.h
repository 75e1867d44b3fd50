#pragma once
// A sequence's timeline: tweens (and nested sequences) placed at start times, and callbacks at
// points in time. Moving it moves every tween it has reached; tweens start (capture their start
// values) when the sequence first reaches them.
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenNode.h"

namespace engine::tween::detail {

class SequenceNode final : public Node {
public:
    SequenceNode() { ease = Ease::Linear; }

    // Places `child` (not endless) at `start` seconds.
    void Add(double start, std::shared_ptr<Node> child);
    void AddCallback(std::function<void()> callback);
    void AddInterval(double seconds);
    // Where the last thing added starts (what Join starts with).
    double LastStart() const { return _lastStart; }
    double Length() const { return _length; }

    void JoinTree(const std::shared_ptr<Tree>& shared) override;

protected:
    bool Begin() override { return true; }
    bool Render(double from, double to, bool silent) override;
    double PassLength() const override { return _length; }

private:
    struct Entry {
        double start;
        std::shared_ptr<Node> node;      // a tween, or
        std::function<void()> callback;  // a callback
    };
    void Insert(Entry entry);
    double Warp(double q) const;

    std::vector<Entry> _entries;  // by start time, then in the order added
    double _length = 0;
    double _lastStart = 0;
};

}  // namespace engine::tween::detail
