#pragma once
// The game session: knows which level is played, saves the level index and the count of replays of
// the last level, pushes the level into every part that reads level settings, owns the spawner,
// forwards the per-frame updates, receives caught food and applies the stage speed-ups.
#include <algorithm>
#include <limits>
#include <memory>

#include "engine/core/Event.h"
#include "engine/di/Declare.h"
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

    // The largest zero-based level number: the number shown (and reported), one more, still fits
    // a 32-bit integer.
    static constexpr int MaxFakeLevel = std::numeric_limits<int>::max() - 1;

    int CurrentLevel() const { return _currentLevel; }
    // The zero-based level number shown to the player; it keeps counting past the last record, up
    // to MaxFakeLevel (a saved counter edited near the top of the range cannot overflow it).
    int FakeLevel() const {
        return static_cast<int>(
            std::min<long long>(static_cast<long long>(_currentLevel) + _fakeLevel, MaxFakeLevel));
    }

    // Prepares the level about to be played (when the startup state is left).
    void Startup();
    // Once per frame during play, in this order.
    void OnSpawn();
    void OnUpdate();

    void AddWeight(FoodItem& item) override;
    void AddPoison(PoisonedFood& item) override;

    void ReleaseSpawn();
    // Advances and saves the level index (at the end of a level). Past the last record the replay
    // counter grows until the level number reaches MaxFakeLevel; there it stays (one line says so)
    // and the saved progress is kept as it is.
    void SetNextLevel();
    // Levels ended (SetNextLevel calls) in this session: counts on where the level number stays.
    int LevelsFinished() const { return _levelsFinished; }

    ItemSpawn& Spawner() { return *_spawn; }

private:
    float CurrentMovementSpeed() const { return _currentMovementSpeed; }
    void SetCurrentMovementSpeed(float speed) { _currentMovementSpeed = speed; }
    void CompleteStage(int stage);
    void SpeedUpMovement(int stage);
    void UpdateCurrentLevelRefs(int currentLevel);
    // The saved level index, brought back into the level array if the list was shortened or the
    // value is damaged, and the saved replay count, read as 0 when negative.
    int SavedLevel();
    int SavedFakeLevel();

    HeadView& _headView;
    const LevelSettingsArray& _settings;
    std::unique_ptr<ItemSpawn> _spawn;
    FoodFactory& _foodFactory;
    ConveyorController& _conveyor;
    float _currentMovementSpeed = 0.f;
    int _currentLevel = 0;
    int _fakeLevel = 0;
    int _levelsFinished = 0;
    engine::EventToken _stageToken = 0;
    bool _badLevelReported = false;
    bool _badFakeLevelReported = false;
    bool _fakeLevelFullReported = false;
};

}  // namespace chowline
