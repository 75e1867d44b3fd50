/*
 * Fills one dependency container with the scene's shared objects, each installer adding its own
 * part. Components come from look-ups in the scene, authored data from the installers' fields, and
 * plain classes are left to the container to create once. Inputs meant for one factory are bound
 * with a condition, so other classes do not receive them. A missing screen root, settings asset or
 * playing field stops the installation with std::runtime_error.
 */
#include "game/app/Installers.h"

#include <stdexcept>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/di/Container.h"
#include "game/app/AppEntry.h"
#include "game/app/GameResult.h"
#include "game/app/GameScene.h"
#include "game/app/ScreenRoot.h"
#include "game/app/StateController.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerInput.h"
#include "game/input/PlayerMultiplyInput.h"
#include "game/states/GameLoopState.h"
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"
#include "game/world/SpawnPoints.h"

namespace chowline {

using engine::di::Container;

// The in-game states found under the game-state installer.
struct GameLoopStates : std::vector<engine::Ref<GameLoopState>> {};

void StartupInstaller::InstallBindings(Container& c) {
    BindApplicationEntry(c);
}

void StartupInstaller::BindApplicationEntry(Container& c) {
    c.BindInterfacesAndSelfTo<AppEntry>().FromSceneLookup(false).AsSingle();
}

void StateControllerInstaller::InstallBindings(Container& c) {
    // One controller answers requests for both the class and IPushStateController; with two,
    // states pushed through one could not be executed through the other.
    c.BindInterfacesAndSelfTo<StateController>().AsSingle();
}

void ScreenInstaller::InstallBindings(Container& c) {
    BindScreenFactoryDependencies(c);
    BindScreenFactory(c);
}

void ScreenInstaller::BindScreenFactoryDependencies(Container& c) {
    c.Bind<ScreenTemplates>().FromInstance(_screenLayouts).WhenInjectedInto<ScreenFactory>();
    ScreenRoot* root = _screenRoot.Get();
    if (!root) throw std::runtime_error("ScreenInstaller: the screen root is not set");
    // Transform is a very general type, so the condition keeps the screen root's transform away
    // from every class but ScreenFactory.
    c.Bind<engine::Transform>().FromInstance(root->transform()).WhenInjectedInto<ScreenFactory>();
}

void ScreenInstaller::BindScreenFactory(Container& c) {
    c.BindInterfacesAndSelfTo<ScreenFactory>().AsSingle();
}

void SettingsInstaller::InstallBindings(Container& c) {
    // Checked before the first binding, because the pointer is dereferenced below; a failure here
    // leaves neither setting bound.
    if (!_gameSettings) throw std::runtime_error("SettingsInstaller: the game settings are not set");
    c.BindInterfacesAndSelfTo<LevelSettingsArray>().FromInstance(_levelSettings).AsSingle();
    c.BindInterfacesAndSelfTo<GameSettings>().FromInstance(*_gameSettings).AsSingle();
}

void MainInstaller::InstallBindings(Container& c) {
    c.BindInterfacesAndSelfTo<CameraController>().FromSceneLookup(false).AsSingle();
    // Shared by writer and reader: a second instance would still show the initial Score of 0.
    c.BindInterfacesAndSelfTo<GameResult>().AsSingle();
}

void GameInstaller::InstallBindings(Container& c) {
    // Runs first and deactivates the playing field, so the later look-ups search a scene where it
    // is already inactive.
    BindResources(c);
    BindItemSpawner(c);
    BindFoodFactory(c);
    BindGuyHead(c);
    BindPlayerInput(c);
    BindPlayerMultiplyInput(c);
    BindConveyorController(c);
    BindTheGame(c);
}

void GameInstaller::BindResources(Container& c) {
    c.Bind<FoodTemplateArrays>()
        .FromValue(FoodTemplateArrays{_goodFood, _badFood})
        .WhenInjectedInto<FoodFactory>();
    // The playing field stays hidden until the first level starts, however it was authored.
    GameScene* scene = gameObject().scene().FindObjectOfType<GameScene>(false);
    // The search skips inactive objects, so a field authored as inactive also ends here.
    if (!scene) throw std::runtime_error("GameInstaller: no active GameScene in the scene");
    scene->gameObject().SetActive(false);
    c.Bind<GameScene>().FromInstance(*scene).AsSingle();
}

void GameInstaller::BindItemSpawner(Container& c) {
    c.BindInterfacesAndSelfTo<SpawnPoints>().FromSceneLookup(true).AsSingle();
}

void GameInstaller::BindFoodFactory(Container& c) {
    c.BindInterfacesAndSelfTo<FoodFactory>().AsSingle();
}

void GameInstaller::BindGuyHead(Container& c) {
    c.BindInterfacesAndSelfTo<HeadView>().FromSceneLookup(true).AsSingle();
}

void GameInstaller::BindPlayerInput(Container& c) {
    c.BindInterfacesAndSelfTo<PlayerInput>().FromSceneLookup(false).AsSingle();
}

void GameInstaller::BindPlayerMultiplyInput(Container& c) {
    c.BindInterfacesAndSelfTo<PlayerMultiplyInput>().FromSceneLookup(false).AsSingle();
}

void GameInstaller::BindConveyorController(Container& c) {
    c.BindInterfacesAndSelfTo<ConveyorController>().FromSceneLookup(true).AsSingle();
}

void GameInstaller::BindTheGame(Container& c) {
    c.BindInterfacesAndSelfTo<Game>().AsSingle();
}

void GameStateInstaller::InstallBindings(Container& c) {
    GameLoopStates states;
    // With no states below this object the loop adds nothing, and an empty list is bound without
    // an error.
    for (GameLoopState* s : gameObject().GetComponentsInChildren<GameLoopState>(true)) states.emplace_back(s);
    c.Bind<GameLoopStates>().FromValue(std::move(states));
}

}  // namespace chowline
