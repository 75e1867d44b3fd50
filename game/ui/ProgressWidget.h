#pragma once
// The weight gained towards the level's target: a slider and a label in kilograms.
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/ui/Widget.h"

namespace chowline {

class ProgressWidget : public Widget {
public:
    // The slider takes `percent` (its authored range decides what that means) and the label reads
    // "<value> kg". std::logic_error when a control is not set.
    void Format(float percent, int value);
    // Format(0, 0): an empty slider and "0 kg".
    void Reset();

    // Authored.
    engine::Ref<engine::ui::Label> _pointValue;
    engine::Ref<engine::ui::Slider> _slider;
};

}  // namespace chowline
