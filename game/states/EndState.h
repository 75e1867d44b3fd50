#pragma once
// The close of a level, reached after the result or through the exit button: lets go of the food
// left in play, reports the level as completed, advances and saves the level index, resets the
// head and sends the application back through the main menu into the game screen, which starts
// the next level at once. It has no exit work.
// The Construct arguments are complete types here: the container's injection is declared inline.
#include "game/app/GameScene.h"
#include "game/app/StateController.h"
#include "game/head/HeadView.h"
#include "game/settings/LevelSettings.h"
#include "game/states/GameLoopState.h"
#include "game/world/CameraController.h"
#include "game/world/Game.h"

namespace chowline {

class EndState : public GameLoopState {
public:
    CHOWLINE_INJECT(GameLoopState, &EndState::Construct)
    void Construct(StateController& controller, GameScene& scene, Game& game,
                   CameraController& cameraController, const LevelSettingsArray& settings, HeadView& head);

protected:
    // In this order: Game::ReleaseSpawn; the level-complete event with the level id of this level
    // (Game::FakeLevel before it advances); Game::SetNextLevel; HeadView::OnExitEndState; and
    // CameraController::ToMenu, whose callback executes MainMenuState and then hides the playing
    // field. std::logic_error when the state was not injected.
    void OnEnterState() override;

private:
    // All injected; shared objects that outlive the state.
    StateController* _stateController = nullptr;
    engine::Ref<GameScene> _scene;
    engine::Ref<CameraController> _cameraController;
    Game* _game = nullptr;
    const LevelSettingsArray* _settings = nullptr;  // not used
    engine::Ref<HeadView> _head;
};

}  // namespace chowline
