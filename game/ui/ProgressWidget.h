#pragma once
// The weight gained towards the level's target: a slider, a label in kilograms and thin marks across
// the bar at every stage (each multiple of target / stages, where poison sends the weight back).
#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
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
    // One mark inside the bar at each stage's end below the target: none for a level of one stage.
    // Nothing changes when the count is the one shown; without `_ticks` nothing is drawn.
    void SetStages(int stages);
    int stages() const { return _stages; }

    // Authored.
    engine::Ref<engine::ui::Label> _pointValue;
    engine::Ref<engine::ui::Slider> _slider;
    // A rect over the bar's fill that the marks are laid across, and their colour.
    engine::Ref<engine::GameObject> _ticks;
    glm::vec4 _tickColor{0.f, 0.f, 0.f, 0.5f};

private:
    int _stages = 0;
};

}  // namespace chowline
