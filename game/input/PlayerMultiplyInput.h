#pragma once
// The tap meter of the bonus phase. Each tap yields a rate figure (taps since Initialize divided by
// the seconds since the previous tap and by the target; only new bests are reported, as the
// multiplier) and a meter of consecutive quick taps that drops to 0 after a pause. Times are taken
// from the platform's wall clock, in double-precision seconds.
//
// Not driven by the engine's Update: the multiplier state calls Initialize when the bonus phase
// begins and OnUpdate once per frame while it runs.
#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace chowline {

class PlayerMultiplyInput : public engine::Component {
public:
    PlayerMultiplyInput();

    // Resets the tap count, the best figure and the reference time; the meter is kept. `target`
    // (taps per second) must be at least 1, else std::invalid_argument.
    void Initialize(int target);
    // One frame: clamp the meter, count a tap if button 0 went down this frame, then the pause reset.
    void OnUpdate();

    // Current meter value.
    float currentMeter = 0.f;
    // Maximum the meter can fill.
    float maxMeter = 10.f;
    // Seconds without a tap after which the meter resets to 0 (it also scales the chewing speed).
    float meterReduceTimer = 1.f;
    // Seconds since the last tap, as measured in the latest frame.
    float timeBetweenClicks = 0.f;

    engine::Event<float> Click;       // a new best rate figure
    engine::Event<float> ClickMeter;  // the meter after a tap
    engine::Event<int> MeterChanged;  // the whole meter after a tap, or 0 after a pause

private:
    using TimePoint = std::chrono::system_clock::time_point;
    static TimePoint Now();
    double SecondsSinceLastClick() const;

    void MaxMinValue();
    void AddClick();
    void Clicking();
    void ReduceMeter();

    int _clicks = 0;
    TimePoint _lastClick{};  // the last tap, or Initialize before the first tap
    int _target = 0;
    float _clicksPerSeconds = 0.f;  // the best figure since Initialize
};

}  // namespace chowline
