#include "game/input/PlayerMultiplyInput.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Engine.h"

namespace chowline {

PlayerMultiplyInput::PlayerMultiplyInput() {
    // One do-nothing handler each, so raising never meets an empty list.
    Click.Subscribe([](float) {});
    ClickMeter.Subscribe([](float) {});
    MeterChanged.Subscribe([](int) {});
}

PlayerMultiplyInput::TimePoint PlayerMultiplyInput::Now() {
    return engine::Engine::Get().platform().Wall().Now();
}

double PlayerMultiplyInput::SecondsSinceLastClick() const {
    return std::chrono::duration<double>(Now() - _lastClick).count();
}

void PlayerMultiplyInput::Initialize(int target) {
    if (target < 1)
        throw std::invalid_argument(
            fmt::format("PlayerMultiplyInput: the tap target must be at least 1, got {}", target));
    _target = target;
    _clicks = 0;
    _lastClick = Now();
    _clicksPerSeconds = 0.f;
}

void PlayerMultiplyInput::OnUpdate() {
    MaxMinValue();
    if (engine::Engine::Get().platform().Pointer().down) {
        AddClick();
        Clicking();
    }
    ReduceMeter();
}

// The ceiling is applied here, at the start of a frame, so a tap may report maxMeter + 1.
void PlayerMultiplyInput::MaxMinValue() {
    if (currentMeter < 0.f)
        currentMeter = 0.f;
    else if (currentMeter > maxMeter)
        currentMeter = maxMeter;
}

void PlayerMultiplyInput::AddClick() {
    ++_clicks;
    // All taps so far over the time since the previous tap only: at a steady pace the figure
    // grows with every tap.
    const double seconds = SecondsSinceLastClick();
    const auto rate =
        static_cast<float>(static_cast<double>(_clicks) / seconds / static_cast<double>(_target));
    _lastClick = Now();
    if (_clicksPerSeconds < rate) {
        _clicksPerSeconds = rate;
        Click(_clicksPerSeconds);
    }
}

void PlayerMultiplyInput::Clicking() {
    currentMeter += 1.f;
    ClickMeter(currentMeter);
    MeterChanged(static_cast<int>(currentMeter));
}

void PlayerMultiplyInput::ReduceMeter() {
    const double seconds = SecondsSinceLastClick();
    timeBetweenClicks = static_cast<float>(seconds);
    if (meterReduceTimer < seconds) {
        currentMeter = 0.f;
        MeterChanged(0);
    }
}

}  // namespace chowline
