/*
 * Fills the bar and writes its label together, and keeps the stage marks as child objects of
 * `_ticks`, rebuilt only when the stage count changes.
 */
#include "game/ui/ProgressWidget.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace chowline {

void ProgressWidget::Format(float percent, int value) {
    engine::ui::Slider* slider = _slider.Get();
    engine::ui::Label* label = _pointValue.Get();
    if (!slider || !label)
        throw std::logic_error("ProgressWidget on '" + gameObject().name() +
                               "': " + (slider ? "_pointValue" : "_slider") + " is not set");
    slider->SetValue(percent);
    label->SetText(fmt::format("{} kg", value));
}

void ProgressWidget::Reset() {
    Format(0.f, 0);
}

void ProgressWidget::SetStages(int stages) {
    engine::GameObject* ticks = _ticks.Get();
    // The count is recorded only once `_ticks` is set, so a call made before that does not stop a
    // later one with the same count from drawing.
    if (!ticks || stages == _stages) return;
    _stages = stages;
    for (const auto& child : ticks->children()) ticks->scene().Destroy(*child);
    // Marks as wide as 0.6 % of the bar, set by anchors alone, so they follow every layout.
    constexpr float HalfWidth = 0.003f;
    // Both ends of the bar stay unmarked: 4 stages give marks at 0.25, 0.5 and 0.75, and 1 or
    // fewer give none.
    for (int i = 1; i < stages; ++i) {
        const float at = static_cast<float>(i) / static_cast<float>(stages);
        engine::GameObject& tick = ticks->scene().CreateObject("StageTick", &ticks->transform());
        auto& rect = tick.AddComponent<engine::ui::RectTransform>();
        rect.anchorMin = {at - HalfWidth, 0.f};
        rect.anchorMax = {at + HalfWidth, 1.f};
        tick.AddComponent<engine::ui::Image>().color = _tickColor;
    }
}

}  // namespace chowline
