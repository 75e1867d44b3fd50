#pragma once
// The main menu: an application state the route passes straight through. Its composition is the
// moment the saved music, sound and vibration switches are loaded; entering it executes the game
// screen at once, so the menu screen itself is never shown.
#include "game/app/IApplicationState.h"
#include "game/settings/GameSettings.h"
#include "game/ui/ScreenLayout.h"

namespace chowline {

class MainMenuState : public ScreenLayout, public IApplicationState {
public:
    // The container runs ScreenLayout::Construct first, then this one.
    CHOWLINE_INJECT(ScreenLayout, &MainMenuState::Construct)
    // Loads the settings file (GameSettings::Load), once, before any state is entered.
    void Construct(GameSettings& gameSettings);

    // Executes GameState on `controller`; `routeFrom` is not used.
    void EnterState(StateController& controller, IApplicationState* routeFrom) override;
    // Hide().
    void ExitState() override;
};

}  // namespace chowline
