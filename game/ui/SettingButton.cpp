/*
 * Switches a button between two authored looks by writing both its image's sprite and its state
 * sprites.
 */
#include "game/ui/SettingButton.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"

namespace chowline {

SettingButton::~SettingButton() = default;

void SettingButton::SetState(bool isActive) {
    // Both links are resolved before anything is written, so a missing one throws with the look
    // unchanged.
    engine::ui::Button* button = _settingButton.Get();
    engine::ui::Image* image = button ? button->targetGraphic.Get() : nullptr;
    if (!image)
        throw std::logic_error("SettingButton on '" + gameObject().name() +
                               "': _settingButton or its image is not set");
    image->sprite = isActive ? _spriteOn : _spriteOff;
    button->spriteState = isActive ? _spriteStateOn : _spriteStateOff;
}

}  // namespace chowline
