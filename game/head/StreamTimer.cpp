#include "game/head/StreamTimer.h"

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"

namespace chowline {

void StreamTimer::Start(float time) {
    _target = time;
    _time = engine::Time::time() + time;
}

StreamTimer& StreamTimer::OnComplete(CompleteCallback callback) {
    _complete = std::move(callback);
    return *this;
}

StreamTimer& StreamTimer::OnTick(TickCallback callback) {
    _tick = std::move(callback);
    return *this;
}

void StreamTimer::Update() {
    if (!(_time > 0.f)) return;
    if (_time < engine::Time::time()) {
        _time = -1.f;
        if (_complete) _complete();
    }
    // Also on the completing frame: with _time now -1 that tick is negative, and it is the only
    // end signal tick listeners get (the poison display hides itself on it).
    const float left = _time - engine::Time::time();
    _tick(left / _target, engine::math::RoundHalfEven(left));
}

void StreamTimer::TryExecute(const std::function<void()>& action) const {
    if (action && IsIdle()) action();
}

}  // namespace chowline
