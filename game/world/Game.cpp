/*
 * Keeps the session's parts on one level and routes play events between them. The saved index is
 * brought into range and pushed to the spawner, factory, conveyor and head, both at a level's
 * start and on the advance. Caught food arrives from the spawner, goes to the head and then back
 * to the spawner for removal, while stages completed by the head return as speed-ups. Startup must
 * run before play, as the constructor pushes no level and leaves the movement speed at 0.
 */
#include "game/world/Game.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/head/HeadView.h"
#include "game/world/ConveyorController.h"
#include "game/world/FoodFactory.h"
#include "game/world/ItemSpawn.h"
#include "game/world/PoisonedFood.h"

namespace chowline {

namespace {
engine::Prefs& Prefs() {
    return engine::Engine::Get().prefs();
}
}  // namespace

Game::Game(FoodFactory& foodFactory, HeadView& headView, const LevelSettingsArray& settings,
           ConveyorController& conveyor)
    : _headView(headView), _settings(settings), _foodFactory(foodFactory), _conveyor(conveyor) {
    if (_settings.empty()) throw std::invalid_argument("The level array holds no level");
    _currentLevel = SavedLevel();
    _fakeLevel = SavedFakeLevel();
    _spawn = std::make_unique<ItemSpawn>(*this, foodFactory, settings);
    // The head hands this event's handlers to its progress model when it starts, so subscribe now.
    _stageToken = _headView.CompleteStage.Subscribe([this](int stage) { CompleteStage(stage); });
}

// Defined here because the header only forward-declares ItemSpawn, and unique_ptr needs the full
// type to delete it.
Game::~Game() = default;

// The saved keys are read at construction, at every level start and at the level advance; a damaged
// value is reported the first time it is read, not at every read.
int Game::SavedLevel() {
    int saved = Prefs().GetInt(CurrentLevelKey, 0);
    int last = static_cast<int>(_settings.size()) - 1;
    if (saved < 0 || saved > last) {
        // With 5 levels, a saved 9 becomes 4 and a saved -2 becomes 0. The preference itself is
        // not rewritten here.
        int fixed = saved < 0 ? 0 : last;
        if (!_badLevelReported)
            engine::Log::Info("Saved \"{}\" {} is outside the {} authored levels; playing level index {}",
                              CurrentLevelKey, saved, _settings.size(), fixed);
        _badLevelReported = true;
        return fixed;
    }
    return saved;
}

int Game::SavedFakeLevel() {
    int saved = Prefs().GetInt(FakeLevelKey, 0);
    if (saved < 0) {
        if (!_badFakeLevelReported)
            engine::Log::Info("Saved \"{}\" {} is negative; reading it as 0", FakeLevelKey, saved);
        _badFakeLevelReported = true;
        return 0;
    }
    return saved;
}

void Game::UpdateCurrentLevelRefs(int level) {
    _currentLevel = level;
    _spawn->SetCurrentLevel(level);
    _foodFactory.SetCurrentLevel(level);
    _conveyor.SetCurrentLevel(level);
    _headView.SetCurrentLevel(level);
}

void Game::Startup() {
    UpdateCurrentLevelRefs(SavedLevel());
    _fakeLevel = SavedFakeLevel();
    SetCurrentMovementSpeed(_settings[static_cast<size_t>(_currentLevel)].MovementSpeed());
    _headView.ResetProgress();
    // This comes last because the delay is drawn from the timer steps that the level push above
    // has just reloaded.
    _spawn->Shuffle();
}

void Game::OnSpawn() {
    _spawn->OnTick();
}

void Game::OnUpdate() {
    _spawn->OnUpdate(CurrentMovementSpeed());
    _headView.OnUpdate();
}

void Game::AddWeight(FoodItem& item) {
    _headView.Eat(item);
    // This also ends the spawner's FoodEaten subscription, so another touch before the object is
    // gone does not reach the session through it.
    _spawn->DestroyItem(item);
}

void Game::AddPoison(PoisonedFood& item) {
    _headView.PoisonedBy(item);
    _spawn->DestroyItem(item);
}

void Game::ReleaseSpawn() {
    _spawn->ReleaseSpawn();
}

void Game::CompleteStage(int stage) {
    if (!_settings[static_cast<size_t>(_currentLevel)].IsComplicated()) return;
    _spawn->SpeedUpSpawn(stage);
    SpeedUpMovement(stage);
    _headView.SpeedUpAnimation(stage);
    _conveyor.SpeedUpConveyor(stage);
}

void Game::SpeedUpMovement(int stage) {
    float ms = _settings[static_cast<size_t>(_currentLevel)].MovementSpeed();
    // Worked out from the level's own speed, so stages do not compound: a speed of 5 gives 6 at
    // stage 2 and 6.5 at stage 3.
    SetCurrentMovementSpeed(ms + ms * static_cast<float>(stage) / 10.f);
}

void Game::SetNextLevel() {
    ++_levelsFinished;
    int next = SavedLevel() + 1;
    int count = static_cast<int>(_settings.size());
    if (next >= count) {
        // On the last of 5 levels with a replay count of 2, the index stays 4 and the count
        // becomes 3, so FakeLevel goes from 6 to 7.
        next = count - 1;
        if (static_cast<long long>(next) + _fakeLevel < MaxFakeLevel) {
            _fakeLevel += 1;
            Prefs().SetInt(FakeLevelKey, _fakeLevel);
        } else if (!_fakeLevelFullReported) {
            _fakeLevelFullReported = true;
            engine::Log::Info("Saved \"{}\" {} is as high as it goes; the level number stays at {}",
                              FakeLevelKey, _fakeLevel, MaxFakeLevel + 1);
        }
    }
    Prefs().SetInt(CurrentLevelKey, next);
    UpdateCurrentLevelRefs(next);
}

}  // namespace chowline
