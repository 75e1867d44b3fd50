/*
 * Decides where a press lands on a button and which sprite the button shows. HitTest starts from
 * HitRect, so either shape follows the rect as drawn, with its moves and scales. DisplaySprite
 * lets the disabled sprite win over the pressed one.
 */
#include "engine/ui/Button.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

PixelRect Button::HitRect() const {
    const RectTransform* rect = hitArea.Get();
    if (!rect) rect = GetComponent<RectTransform>();
    return rect ? rect->ScreenRect() : PixelRect{0.f, 0.f, 0.f, 0.f};
}

bool Button::HitTest(glm::vec2 screenPoint) const {
    const PixelRect r = HitRect();
    if (hitShape == HitShape::Rect) return Contains(r, screenPoint);
    if (r.width <= 0.f || r.height <= 0.f) return false;
    // Inside the ellipse inscribed in the rect.
    const glm::vec2 half(r.width * 0.5f, r.height * 0.5f);
    // Scaled so the ellipse becomes the unit circle: in a 200 x 100 rect, a point 50 right of and
    // 25 above the centre gives (0.5, 0.5), and 0.5 <= 1 hits.
    const glm::vec2 d = (screenPoint - glm::vec2(r.x, r.y) - half) / half;
    return glm::dot(d, d) <= 1.f;
}

SpritePtr Button::DisplaySprite() const {
    Image* image = targetGraphic.Get();
    if (!image) return nullptr;
    if (!IsInteractable() && spriteState.disabledSprite) return spriteState.disabledSprite;
    if (_pressed && spriteState.pressedSprite) return spriteState.pressedSprite;
    return image->sprite;
}

}  // namespace engine::ui
