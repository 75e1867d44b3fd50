/*
 * Format checks both controls before writing to either, and Reset goes through it, so it throws in
 * the same cases.
 */
#include "game/ui/ProgressWidget.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"

namespace chowline {

void ProgressWidget::Format(float percent, int value) {
    engine::ui::Slider* slider = _slider.Get();
    engine::ui::Label* label = _pointValue.Get();
    if (!slider || !label)
        throw std::logic_error("ProgressWidget on '" + gameObject().name() +
                               "': " + (slider ? "_pointValue" : "_slider") + " is not set");
    // Not clamped here and not tied to `value`: Format(0.5f, 12) passes on 0.5 and writes "12 kg".
    slider->SetValue(percent);
    label->SetText(fmt::format("{} kg", value));
}

void ProgressWidget::Reset() {
    Format(0.f, 0);
}

}  // namespace chowline
