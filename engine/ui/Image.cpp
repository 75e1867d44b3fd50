/*
 * Stores a clamped fill amount and scales the on-screen width by it, keeping the left edge: 200
 * pixels at 0.25 give 50.
 */
#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/MathUtil.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isnan(amount) ? 0.f : math::Clamp01(amount);
}

PixelRect Image::FilledScreenRect() const {
    const auto* rect = GetComponent<RectTransform>();
    if (!rect) return {};
    PixelRect r = rect->ScreenRect();
    r.width *= _fillAmount;
    return r;
}

}  // namespace engine::ui
