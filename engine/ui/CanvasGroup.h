#pragma once
// A group alpha: every drawable in the object's subtree is faded by it. Groups nest by
// multiplication; a disabled group has no effect.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);

    // The product of the alphas of the enabled groups on `go` and its ancestors (1 with none).
    static float EffectiveAlpha(const GameObject& go);

private:
    float _alpha = 1.f;
};

}  // namespace engine::ui
