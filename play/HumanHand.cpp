#include "play/HumanHand.h"

#include <algorithm>
#include <cmath>

namespace chowline::play {

namespace {
// Taps come at the pace asked for on average, each interval up to this share shorter or longer.
constexpr float kTapJitter = 0.2f;
}  // namespace

HumanHand::HumanHand(const HumanLimits& limits, float pixelsPerCm, std::uint64_t seed)
    : _limits(limits), _pixelsPerCm(pixelsPerCm), _random(seed) {}

float HumanHand::Draw(float lo, float hi) {
    return _random.Range(lo, hi);
}

void HumanHand::Press(float now, float x) {
    _wishes.clear();
    _fingerX = x;
    _lastTime = now;
    _hasAim = false;
}

float HumanHand::Follow(float now, float wantX, std::uintptr_t aim, float screenWidth) {
    _wishes.push_back({now, wantX, aim});
    // Act on the latest wish that is at least a reaction time old.
    const float seen = now - _limits.reactionSeconds;
    while (_wishes.size() > 1 && _wishes[1].time <= seen) _wishes.pop_front();
    const float dt = std::max(0.f, now - _lastTime);
    _lastTime = now;
    const Wish& wish = _wishes.front();
    if (wish.time > seen) return _fingerX;  // nothing seen long enough yet: the finger waits
    if (!_hasAim || wish.aim != _actingOn) {
        _hasAim = true;
        _actingOn = wish.aim;
        const float spread = _limits.aimErrorMm * 0.1f * _pixelsPerCm;
        _error = Draw(-spread, spread);
    }
    const float goal = std::clamp(wish.x + _error, 0.f, screenWidth);
    const float step = _limits.fingerSpeed * _pixelsPerCm * dt;
    const float gap = goal - _fingerX;
    _fingerX = std::abs(gap) <= step ? goal : _fingerX + std::copysign(step, gap);
    return _fingerX;
}

void HumanHand::StartTapping(float now) {
    _nextTapAt = now + _limits.reactionSeconds;
}

bool HumanHand::TapDue(float now) {
    if (now < _nextTapAt) return false;
    // Counted from when the tap was due, not from the frame that made it, so the frame rate does not
    // slow the pace down.
    _nextTapAt = std::max(_nextTapAt + Draw(1.f - kTapJitter, 1.f + kTapJitter) / _limits.tapRate, now);
    return true;
}

}  // namespace chowline::play
