/*
 * Creates the three screens, registers them with the state controller as states, and later starts
 * the main menu by its type.
 */
#include "game/app/AppEntry.h"

#include "game/app/StateController.h"
#include "game/states/GameState.h"
#include "game/states/LoadingState.h"
#include "game/states/MainMenuState.h"
#include "game/ui/ScreenFactory.h"

namespace chowline {

void AppEntry::Construct(StateController& controller, ScreenFactory& factory) {
    _stateController = &controller;
    _factory = &factory;
    _stateController->PushState(_factory->Create<LoadingState>());
    _stateController->PushState(_factory->Create<MainMenuState>());
    _stateController->PushState(_factory->Create<GameState>());
}

// Construct must have run before this, since it sets the controller pointer.
void AppEntry::Initialize() {
    _stateController->ExecuteState<MainMenuState>();
}

}  // namespace chowline
