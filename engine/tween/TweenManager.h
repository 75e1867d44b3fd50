#pragma once
// Owns the running tweens and sequences and advances them once per frame on scaled game time (the
// Engine calls Update after the components' updates and the frame routines). What callers hold
// are weak handles (Tween.h): nothing needs to be stored or killed by them.
#include <memory>
#include <vector>

namespace engine {

namespace tween::detail {
class Node;
}

class TweenManager {
public:
    TweenManager();
    ~TweenManager();
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // Advances every tween by `dt` seconds. A tween made before this call (in a component update, a
    // routine, an input handler) moves in this call; one made by a tween callback during it moves
    // from the next call on. Finished, killed and orphaned tweens are dropped. The steady update
    // does not allocate.
    void Update(float dt);
    // Top-level tweens and sequences still running or waiting for their first update.
    int ActiveCount() const;
    // Kills everything without completing: no value moves further, no callback runs.
    void KillAll();

    // Takes a new top-level node; it is first advanced by the next Update (the tween factories call
    // this).
    void Add(std::shared_ptr<tween::detail::Node> node);

private:
    std::vector<std::shared_ptr<tween::detail::Node>> _queued;   // made since the last Update began
    std::vector<std::shared_ptr<tween::detail::Node>> _running;  // reused every frame
    bool _updating = false;
};

}  // namespace engine
