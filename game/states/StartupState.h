#pragma once
// Begins a level: shows the playing field, moves the camera to the stage, restarts the belt, reports
// the level start and passes on to play; when it is left, the game session starts the level.
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"
#include "game/app/GameScene.h"
#include "game/states/GameLoopState.h"

namespace chowline {


class StartupState : public GameLoopState {
public:
    CHOWLINE_INJECT(ScreenLayout, &StartupState::Construct)

protected:
    void OnEnterState() override;
    void OnExitState() override;

private:
    void Construct(Game& game, GameScene& scene, CameraController& cameraController,
                   ConveyorController& conveyorController);

    // Shared objects and scene components that live as long as the scene.
    Game* _game = nullptr;
    GameScene* _scene = nullptr;
    CameraController* _cameraController = nullptr;
    ConveyorController* _conveyorController = nullptr;
};

}  // namespace chowline
