/*
 * Replays queued events in order against the held flag and last position, which carry over between
 * frames.
 */
#include "engine/platform/PointerTracker.h"

namespace engine {

PointerState PointerTracker::Latch() {
    PointerState state;
    while (!_queue.empty()) {
        const Event& e = _queue.front();
        if (e.kind == Kind::Press) {
            // Breaking before pop_front keeps the press queued: release, press, release gives up
            // now, then down and up next frame.
            if (state.down || state.up) break;  // a second transition waits for the next frame
            if (!_held) {
                _held = true;
                state.down = true;
            }
        } else if (e.kind == Kind::Release || e.kind == Kind::ReleaseHeld) {
            if (_held) {
                _held = false;
                state.up = true;
            }
        }
        if (e.kind != Kind::ReleaseHeld) _position = e.position;
        _queue.pop_front();
    }
    state.held = _held;
    state.position = _position;
    return state;
}

}  // namespace engine
