#pragma once
// Owns the running tweens and sequences and advances them once per frame on scaled game time (the
// Engine calls BeginFrame first thing in a frame and Update after the components' updates and the
// frame routines). What callers hold are weak handles (Tween.h): nothing needs to be stored or
// killed by them.
//
// A tween begins to count in the frame after the one it was made in, wherever in that frame it was
// made (a component update, a click, a routine, a tween callback, a trigger contact): a 0.25 s tween
// made in frame N at 60 frames a second completes in frame N + 15.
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

    // Marks the start of a frame: what was made before this call moves in the coming Update.
    void BeginFrame();
    // Advances by `dt` seconds every tween made before the last BeginFrame; what was made since
    // waits for the next frame. Finished, killed and orphaned tweens are dropped. The steady update
    // does not allocate.
    void Update(float dt);
    // Top-level tweens and sequences still running or waiting for their first update.
    int ActiveCount() const;
    // Kills everything without completing: no value moves further, no callback runs.
    void KillAll();

    // Takes a new top-level node; it is first advanced by the first Update after the next
    // BeginFrame (the tween factories call this).
    void Add(std::shared_ptr<tween::detail::Node> node);

private:
    std::vector<std::shared_ptr<tween::detail::Node>> _queued;  // not yet advanced, in the order made
    size_t _ready = 0;  // how many of _queued were made before the current frame began
    std::vector<std::shared_ptr<tween::detail::Node>> _running;  // reused every frame
    bool _updating = false;
};

}  // namespace engine
