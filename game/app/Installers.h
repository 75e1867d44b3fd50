#pragma once
// The seven installers of the game's scene. Each registers its part of the shared objects in the
// dependency container while the scene's context composes; nothing is resolved meanwhile, only the
// scene look-ups are made.
#include <memory>

#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"
#include "game/settings/GameSettings.h"
#include "game/settings/LevelSettings.h"
#include "game/ui/ScreenFactory.h"
#include "game/world/FoodFactory.h"

namespace chowline {

class ScreenRoot;

// The application entry.
class StartupInstaller : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;

private:
    void BindApplicationEntry(engine::di::Container& container);
};

class StateControllerInstaller : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;
};

// The screen templates and the screen root, for the screen factory only, and the factory.
class ScreenInstaller : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;

    ScreenTemplates _screenLayouts;
    engine::Ref<ScreenRoot> _screenRoot;

private:
    void BindScreenFactoryDependencies(engine::di::Container& container);
    void BindScreenFactory(engine::di::Container& container);
};

// The level array and the player's switches.
class SettingsInstaller : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;

    LevelSettingsArray _levelSettings;
    std::shared_ptr<GameSettings> _gameSettings;  // the settings asset; shared with the content owner
};

// The camera and the level's result record.
class MainInstaller : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;
};

// The playing field: food templates, the field's marker, spawn points, food factory, head, inputs,
// conveyor and the game session.
class GameInstaller : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;

    FoodTemplateList _goodFood;
    FoodTemplateList _badFood;

private:
    void BindResources(engine::di::Container& container);
    void BindItemSpawner(engine::di::Container& container);
    void BindFoodFactory(engine::di::Container& container);
    void BindGuyHead(engine::di::Container& container);
    void BindPlayerInput(engine::di::Container& container);
    void BindPlayerMultiplyInput(engine::di::Container& container);
    void BindConveyorController(engine::di::Container& container);
    void BindTheGame(engine::di::Container& container);
};

// Every in-game state component under this installer's object.
class GameStateInstaller : public engine::di::MonoInstaller {
public:
    void InstallBindings(engine::di::Container& container) override;
};

}  // namespace chowline
