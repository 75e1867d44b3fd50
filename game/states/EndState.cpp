#include "game/states/EndState.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "game/app/AppExtensions.h"
#include "game/app/GameScene.h"
#include "game/app/StateController.h"
#include "game/head/HeadView.h"
#include "game/services/AmplitudeHelper.h"
#include "game/states/MainMenuState.h"
#include "game/world/CameraController.h"
#include "game/world/Game.h"

namespace chowline {

namespace {

template <class T>
T& Required(const engine::Ref<T>& ref, const EndState& state, const char* field) {
    T* target = ref.Get();
    if (!target)
        throw std::logic_error(fmt::format("EndState on '{}': {} is not set or has been destroyed",
                                           state.gameObject().name(), field));
    return *target;
}

}  // namespace

void EndState::Construct(StateController& controller, GameScene& scene, Game& game,
                         CameraController& cameraController, const LevelSettingsArray& settings,
                         HeadView& head) {
    _stateController = &controller;
    _scene = &scene;
    _game = &game;
    _cameraController = &cameraController;
    _settings = &settings;
    _head = &head;
}

void EndState::OnEnterState() {
    if (!_game || !_stateController)
        throw std::logic_error("EndState on '" + gameObject().name() + "' was not injected");
    Game& game = *_game;
    HeadView& head = Required(_head, *this, "_head");
    CameraController& camera = Required(_cameraController, *this, "_cameraController");
    Required(_scene, *this, "_scene");

    game.ReleaseSpawn();
    // Read before the level advances: the same id the level's start reported.
    AmplitudeHelper::LogEventLevelComplete(game.FakeLevel());
    game.SetNextLevel();
    head.OnExitEndState();
    camera.ToMenu([controller = _stateController, scene = _scene] {
        // The nested switch hides the game screen, passes through the main menu and enters the
        // game screen again, whose entry requests the next level's start.
        controller->ExecuteState<MainMenuState>();
        if (GameScene* field = scene.Get()) AppExtensions::Disable(*field);
    });
}

}  // namespace chowline
