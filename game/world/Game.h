#pragma once
// The game session: knows which level is played, saves the level index and the count of replays of
// the last level, pushes the level into every part that reads level settings, owns the spawner,
// forwards the per-frame updates, receives caught food and applies the stage speed-ups.
#include <memory>

#include "engine/di/Declare.h"
#include "engine/core/Event.h"
#include "game/settings/LevelSettings.h"
#include "game/world/IFoodTarget.h"

namespace chowline {

class ConveyorController;
class FoodFactory;
class HeadView;
class ItemSpawn;

class Game : public IFoodTarget {
public:
    using Interfaces = engine::di::Interfaces<IFoodTarget>;
    using Inject = engine::di::Ctor<FoodFactory&, HeadView&, const LevelSettingsArray&, ConveyorController&>;

    // Preference keys of the saved progress.
    static constexpr const char* CurrentLevelKey = "CurrentLevel";
    static constexpr const char* FakeLevelKey = "FakeLevel";

    Game(FoodFactory& foodFactory, HeadView& headView, const LevelSettingsArray& settings,
         ConveyorController& conveyor);
    ~Game() override;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    int CurrentLevel() const { return _currentLevel; }
    // The zero-based level number shown to the player; it keeps counting past the last record.
    int FakeLevel() const { return _currentLevel + _fakeLevel; }

    // Prepares the level about to be played (when the startup state is left).
    void Startup();
    // Once per frame during play, in this order.
    void OnSpawn();
    void OnUpdate();

    void AddWeight(FoodItem& item) override;
    void AddPoison(PoisonedFood& item) override;

    void ReleaseSpawn();
    // Advances and saves the level index (at the end of a level).
    void SetNextLevel();

    ItemSpawn& Spawner() { return *_spawn; }

private:
    float CurrentMovementSpeed() const { return _currentMovementSpeed; }
    void SetCurrentMovementSpeed(float speed) { _currentMovementSpeed = speed; }
    void CompleteStage(int stage);
    void SpeedUpMovement(int stage);
    void UpdateCurrentLevelRefs(int currentLevel);
    // The saved level index, brought back into the level array if the list was shortened.
    int SavedLevel() const;
    int SavedFakeLevel() const;

    HeadView& _headView;
    const LevelSettingsArray& _settings;
    std::unique_ptr<ItemSpawn> _spawn;
    FoodFactory& _foodFactory;
    ConveyorController& _conveyor;
    float _currentMovementSpeed = 0.f;
    int _currentLevel = 0;
    int _fakeLevel = 0;
    engine::EventToken _stageToken = 0;
};

}  // namespace chowline
