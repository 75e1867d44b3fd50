#pragma once
// An image: a sprite tinted by a colour, filled from the left edge by fillAmount. It is shown while
// the component is enabled (and its object active).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

class Image : public Component {
public:
    SpritePtr sprite;      // null draws a plain rect in `color`
    glm::vec4 color{1.f};  // rgba 0..1, multiplied with the sprite's colour

    float fillAmount() const { return _fillAmount; }
    // Clamped to 0..1; not-a-number counts as 0.
    void SetFillAmount(float amount);
    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // The filled part of the object's RectTransform on screen: the left fillAmount of its width.
    // Empty when the object has no RectTransform.
    PixelRect FilledScreenRect() const;

private:
    float _fillAmount = 1.f;
};

}  // namespace engine::ui
