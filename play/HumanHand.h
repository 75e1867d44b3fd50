#pragma once
// The limits of a person's hand, for the built-in player when it is to play like one: it acts on
// what it saw a reaction time ago, its finger moves at a bounded speed, each aim is off by a small
// random error, and it taps the bonus at a human pace. Works in window pixels along x; the player
// says where it would like the finger, the hand says where the finger gets to.
#include <cstdint>
#include <deque>

#include "engine/core/Random.h"

namespace chowline::play {

struct HumanLimits {
    float reactionSeconds = 0.25f;  // from seeing something to the finger starting to move for it
    float fingerSpeed = 10.f;       // centimetres per second on the screen, at most
    float aimErrorMm = 1.5f;        // each aim lands up to this far (uniformly) beside where it was meant
    float tapRate = 6.f;            // taps per second in the bonus phase, on average
};

class HumanHand {
public:
    // `pixelsPerCm` of the screen played on; `seed` makes the hand's errors repeat.
    HumanHand(const HumanLimits& limits, float pixelsPerCm, std::uint64_t seed);

    // The finger went down at `x` at game time `now`: what was decided before is forgotten.
    void Press(float now, float x);
    // The finger's x at `now`. `wantX` is where the player would put it after looking at the game
    // at `now`, `aim` names what it aims at (a new aim gets a new error). The finger heads for
    // the wish of a reaction time ago, plus that aim's error, at most the finger speed fast, and
    // stays on the screen (0 to `screenWidth`).
    float Follow(float now, float wantX, std::uintptr_t aim, float screenWidth);

    // The bonus phase began at `now`: the first tap comes a reaction time later.
    void StartTapping(float now);
    // Whether a tap is due at `now`; when it is, the next one is set a human interval later.
    bool TapDue(float now);

    const HumanLimits& limits() const { return _limits; }

private:
    // The hand's one source of chance: a uniform draw in [lo, hi].
    float Draw(float lo, float hi);

    struct Wish {
        float time, x;
        std::uintptr_t aim;
    };

    HumanLimits _limits;
    float _pixelsPerCm;
    engine::Random _random;
    std::deque<Wish> _wishes;  // oldest first; the front is the one being acted on
    float _fingerX = 0.f;
    float _lastTime = 0.f;
    float _error = 0.f;  // pixels, of the aim being acted on
    std::uintptr_t _actingOn = 0;
    bool _hasAim = false;
    float _nextTapAt = 0.f;
};

}  // namespace chowline::play
