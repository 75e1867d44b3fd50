/*
 * Clamps a group's alpha and multiplies the enabled groups from an object up to its root, so 0.5
 * inside 0.5 gives 0.25.
 */
#include "engine/ui/CanvasGroup.h"

#include <cmath>

#include "engine/core/MathUtil.h"

namespace engine::ui {

void CanvasGroup::SetAlpha(float alpha) {
    // Not-a-number becomes 0, fully transparent.
    _alpha = std::isnan(alpha) ? 0.f : math::Clamp01(alpha);
}

float CanvasGroup::EffectiveAlpha(const GameObject& go) {
    float alpha = 1.f;
    for (const GameObject* g = &go; g; g = g->parent())
        for (const auto& c : g->components())
            if (const auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled())
                alpha *= group->alpha();
    return alpha;
}

}  // namespace engine::ui
