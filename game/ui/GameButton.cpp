/*
 * Clicks reach game code through a wrapper that AddListener puts on the platform button, and Hit
 * clicks that same button, so a click made in code meets the same checks.
 */
#include "game/ui/GameButton.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/app/Events.h"

namespace chowline {

GameButton::~GameButton() = default;

void GameButton::AddListener(std::function<void()> onClick) {
    if (!_button) _button = GetComponent<engine::ui::Button>();
    if (!_button) throw std::logic_error("GameButton on '" + gameObject().name() + "' has no button control");
    // Holds a handle instead of `this`, so a click after this component is gone does nothing.
    _button->onClick.AddListener([self = engine::Ref<GameButton>(this), onClick = std::move(onClick)] {
        GameButton* button = self.Get();
        // Locked is read at click time, so it also covers listeners added before it was set.
        if (!button || button->Locked) return;
        Events::Publish(button, AudioEvent(button->_audio));
        if (onClick) onClick();
    });
}

void GameButton::RemoveAllListeners() {
    if (engine::ui::Button* button = _button.Get()) button->onClick.RemoveAllListeners();
}

void GameButton::Hit() {
    engine::ui::Button* button = _button.Get();
    if (!button)
        throw std::logic_error("GameButton::Hit on '" + gameObject().name() + "': no button control is set");
    button->Click();
}

}  // namespace chowline
