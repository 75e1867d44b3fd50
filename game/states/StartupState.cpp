#include "game/states/StartupState.h"

#include "game/app/AppExtensions.h"
#include "game/app/GameScene.h"
#include "game/services/AmplitudeHelper.h"
#include "game/states/PlayState.h"
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"

namespace chowline {

void StartupState::Construct(Game& game, GameScene& scene, CameraController& cameraController,
                             ConveyorController& conveyorController) {
    _game = &game;
    _scene = &scene;
    _cameraController = &cameraController;
    _conveyorController = &conveyorController;
}

void StartupState::OnEnterState() {
    AppExtensions::Enable(*_scene);
    _cameraController->ToStage();
    _conveyorController->Startup();
    AmplitudeHelper::LogEventLevelStart(_game->FakeLevel());
    Execute<PlayState>();
}

void StartupState::OnExitState() { _game->Startup(); }

}  // namespace chowline
