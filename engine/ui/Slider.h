#pragma once
// A slider: a value kept inside [minValue, maxValue], drawn as a bar filled by its fraction.
#include "engine/core/Component.h"

namespace engine::ui {

class Slider : public Component {
public:
    float value() const { return _value; }
    // Clamped into the range; not-a-number counts as minValue.
    void SetValue(float value);
    float minValue() const { return _minValue; }
    float maxValue() const { return _maxValue; }
    // Changing the range clamps the value into it again. A range given high to low is accepted and
    // the value then stays between the two bounds.
    void SetMinValue(float minValue);
    void SetMaxValue(float maxValue);
    void SetRange(float minValue, float maxValue);

    // Where the value sits in the range, 0..1, for drawing the fill; 0 when the range is empty.
    float FillFraction() const;

private:
    void Clamp();
    float _minValue = 0.f;
    float _maxValue = 1.f;
    float _value = 0.f;
};

}  // namespace engine::ui
