#pragma once
// Turns a window backend's pointer events (mouse button 1 or the first finger) into one PointerState per
// frame. Events queue up between frames; a frame takes at most one press and the release that
// follows it, so a quick tap inside one frame still reads as down and up, while a release followed by
// a new press is split over two frames (the new press never looks like a click of the old one).
#include <deque>

#include "engine/platform/Platform.h"

namespace engine {

class PointerTracker {
public:
    void Press(glm::vec2 position) { _queue.push_back({Kind::Press, position}); }
    void Release(glm::vec2 position) { _queue.push_back({Kind::Release, position}); }
    void Move(glm::vec2 position) { _queue.push_back({Kind::Move, position}); }
    // Ends a press whose release will not come (the window lost the pointer): a release where the
    // pointer last was, queued after the events already waiting.
    void ReleaseHeld() { _queue.push_back({Kind::ReleaseHeld, glm::vec2(0.f)}); }

    // This frame's state from the queued events; events the frame cannot take wait for the next.
    PointerState Latch();

private:
    enum class Kind { Press, Release, Move, ReleaseHeld };
    struct Event {
        Kind kind;
        glm::vec2 position;
    };
    std::deque<Event> _queue;
    bool _held = false;
    glm::vec2 _position{0.f};
};

}  // namespace engine
