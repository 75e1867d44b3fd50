/*
 * Both controls are looked up before anything changes, so a missing one throws and leaves
 * visibility, bar and text as they were.
 */
#include "game/ui/PoisonWidget.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"

namespace chowline {

void PoisonWidget::Format(float percent, int value) {
    engine::ui::Image* bar = _progressBar.Get();
    engine::ui::Label* label = _pointValue.Get();
    if (!bar || !label)
        throw std::logic_error("PoisonWidget on '" + gameObject().name() +
                               "': " + (bar ? "_pointValue" : "_progressBar") + " is not set");
    gameObject().SetActive(percent > 0.f);
    // The clamp touches the bar alone: 1.5 fills it to 1, while `value` is printed as given.
    bar->SetFillAmount(std::clamp(percent, 0.f, 1.f));
    label->SetText(fmt::format("{}: {}", _poisonText, value));
}

}  // namespace chowline
