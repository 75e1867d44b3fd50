#pragma once
// A one-shot countdown on the game clock. While running, every Update reports the share of the
// duration left and the whole seconds left; the first Update after the end time calls the
// completion callback and then reports one last, negative tick. Also a gate: TryExecute runs an
// action only while the timer is idle.
#include <functional>

namespace chowline {

class StreamTimer {
public:
    using TickCallback = std::function<void(float fraction, int seconds)>;
    using CompleteCallback = std::function<void()>;

    StreamTimer() = default;

    // Starts (or restarts) a countdown of `time` seconds from now; callbacks are kept.
    void Start(float time);
    // Each setter replaces the stored callback and returns this object for chaining. The tick
    // callback must be set before Start.
    StreamTimer& OnComplete(CompleteCallback callback);
    StreamTimer& OnTick(TickCallback callback);

    // Once per frame, by the owner.
    void Update();
    // Runs `action` at once if the timer is idle; otherwise drops it.
    void TryExecute(const std::function<void()>& action) const;

    bool IsIdle() const { return _time < 0.f; }

private:
    float _time = -1.f;    // game time at which the countdown ends; -1 while idle
    float _target = -1.f;  // the duration given to the last Start
    CompleteCallback _complete;
    TickCallback _tick;
};

}  // namespace chowline
