#pragma once
// The first in-game state of every level: once its slide-in has finished it shows the playing
// field, sends the camera to the play view, brings the belt back, reports the level start and
// passes on to play. When it is left (its slide-out has finished) the level's session starts.
#include "engine/core/Ref.h"
#include "game/app/GameScene.h"
#include "game/states/GameLoopState.h"
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"

namespace chowline {

class StartupState : public GameLoopState {
public:
    CHOWLINE_INJECT(GameLoopState, &StartupState::Construct)
    void Construct(Game& game, GameScene& scene, CameraController& cameraController,
                   ConveyorController& conveyorController);

protected:
    // Field shown, camera to the stage (not awaited), belt started, level start logged, then
    // PlayState requested. std::logic_error when the state was not injected.
    void OnEnterState() override;
    // Game::Startup: the saved level, the head's weight reset, the first food scheduled.
    void OnExitState() override;

private:
    Game& SessionOrThrow() const;

    Game* _game = nullptr;  // injected; shared by the container for the life of the scene
    engine::Ref<GameScene> _scene;
    engine::Ref<CameraController> _cameraController;
    engine::Ref<ConveyorController> _conveyorController;
};

}  // namespace chowline
