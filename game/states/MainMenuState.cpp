/*
 * Loads the settings at injection and requests GameState from inside its own entry call, without
 * calling Show on itself first.
 */
#include "game/states/MainMenuState.h"

#include "game/app/StateController.h"
#include "game/settings/GameSettings.h"
#include "game/states/GameState.h"

namespace chowline {

void MainMenuState::Construct(GameSettings& gameSettings) {
    gameSettings.Load();
}

void MainMenuState::EnterState(StateController& controller, IApplicationState* /*routeFrom*/) {
    controller.ExecuteState<GameState>();
}

void MainMenuState::ExitState() {
    Hide();
}

}  // namespace chowline
