#pragma once
// The component through which every screen button is driven. It wraps the platform button on the
// same object: each listener added here first publishes the button's click sound (an AudioEvent on
// the event bus, with this button as sender) and then runs, and `Locked` swallows clicks.
//
//   button.AddListener([&] { Pause(); });   // a click: AudioEvent{ButtonClick}, then Pause()
//   button.RemoveAllListeners();            // the screen hides: run-time listeners go
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/app/AudioEvent.h"

namespace chowline {

class GameButton : public engine::Component {
public:
    ~GameButton() override = 0;  // abstract: every button is one of the concrete classes

    // Adds one wrapper to the button's click event; two calls publish two AudioEvents per click.
    // Takes the platform button from this object when `_button` is not set (std::logic_error when
    // there is none).
    void AddListener(std::function<void()> onClick);
    // Removes every listener added to the click event at run time; the authored ones stay. Does
    // nothing when `_button` is not set.
    void RemoveAllListeners();
    // Clicks the button as a press would (Locked applies). std::logic_error when `_button` is not set.
    void Hit();

    // While true every click is ignored: no sound event, no listener.
    bool Locked = false;

    // Authored.
    AudioState _audio = AudioState::ButtonClick;  // the sound published with each click
    engine::Ref<engine::ui::Button> _button;      // found on this object by the first AddListener if unset
};

}  // namespace chowline
