/*
 * Construct stores the injected collaborators, and the two state callbacks work through them
 * later: entering prepares the field and requests PlayState, leaving starts the session. The
 * scene, camera and conveyor are held as handles and looked up again on entry, while the game is a
 * plain pointer checked for null.
 */
#include "game/states/StartupState.h"

#include <stdexcept>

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
    _scene = scene;
    _cameraController = cameraController;
    _conveyorController = conveyorController;
}

Game& StartupState::SessionOrThrow() const {
    if (!_game) throw std::logic_error("StartupState on '" + gameObject().name() + "' was not injected");
    return *_game;
}

void StartupState::OnEnterState() {
    Game& game = SessionOrThrow();
    GameScene* scene = _scene.Get();
    CameraController* camera = _cameraController.Get();
    ConveyorController* conveyor = _conveyorController.Get();
    // The handles are checked before the first side effect, so a missing object throws with
    // nothing enabled, moved or logged.
    if (!scene || !camera || !conveyor)
        throw std::logic_error("StartupState on '" + gameObject().name() +
                               "': the playing field, camera or conveyor is gone");
    AppExtensions::Enable(*scene);
    camera->ToStage();
    conveyor->Startup();
    AmplitudeHelper::LogEventLevelStart(game.FakeLevel());
    Execute<PlayState>();
}

void StartupState::OnExitState() {
    SessionOrThrow().Startup();
}

}  // namespace chowline
