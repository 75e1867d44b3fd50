/*
 * Picks the sprite for the target image, testing disabled before pressed and falling back to the
 * image's own.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

SpritePtr Button::DisplaySprite() const {
    Image* image = targetGraphic.Get();
    if (!image) return nullptr;
    if (!IsInteractable() && spriteState.disabledSprite) return spriteState.disabledSprite;
    if (_pressed && spriteState.pressedSprite) return spriteState.pressedSprite;
    return image->sprite;
}

}  // namespace engine::ui
