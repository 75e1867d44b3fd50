#pragma once
// A two-state switch button (music, sound, vibration): shows its on or its off look.
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "game/ui/GameButton.h"

namespace chowline {

class SettingButton : public GameButton {
public:
    ~SettingButton() override = 0;

    // Sets the image and the state sprites of `_settingButton` to the on or the off look; nothing
    // else changes. std::logic_error when `_settingButton` or its image is missing.
    void SetState(bool isActive);

    // Authored.
    engine::Ref<engine::ui::Button> _settingButton;  // whose look is switched (independent of _button)
    engine::ui::SpritePtr _spriteOn;
    engine::ui::SpriteState _spriteStateOn;
    engine::ui::SpritePtr _spriteOff;
    engine::ui::SpriteState _spriteStateOff;
};

}  // namespace chowline
