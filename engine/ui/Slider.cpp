/*
 * Keeps the value inside the range by clamping after every change to value or bounds.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/MathUtil.h"

namespace engine::ui {

void Slider::SetValue(float value) {
    _value = std::isnan(value) ? _minValue : value;
    Clamp();
}

void Slider::SetMinValue(float minValue) {
    SetRange(minValue, _maxValue);
}

void Slider::SetMaxValue(float maxValue) {
    SetRange(_minValue, maxValue);
}

void Slider::SetRange(float minValue, float maxValue) {
    _minValue = minValue;
    _maxValue = maxValue;
    Clamp();
}

void Slider::Clamp() {
    // std::clamp needs its bounds in order, but a range may run high to low.
    _value = std::clamp(_value, std::min(_minValue, _maxValue), std::max(_minValue, _maxValue));
}

float Slider::FillFraction() const {
    if (_maxValue == _minValue) return 0.f;
    // Works for a reversed range too: from 10 to 0, value 7 gives -3 / -10 = 0.3.
    return math::Clamp01((_value - _minValue) / (_maxValue - _minValue));
}

}  // namespace engine::ui
