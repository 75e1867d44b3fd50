#pragma once
// Teaches the poison: the first time in a run that a poisoned item rides the belt, a short hint
// fades in, stays a few seconds and fades out. A player whose saved progress is already past the
// first level with bad food has met poison there and never sees it; nothing of its own is saved.
// Play goes on under it; the hint takes no input.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "game/settings/LevelSettings.h"
#include "game/world/Game.h"

namespace engine::ui {
class CanvasGroup;
}

namespace chowline {

class FoodItem;

class PoisonHint : public engine::Component, public engine::di::Injectable {
public:
    CHOWLINE_INJECT(engine::di::Injectable, &PoisonHint::Construct)
    // Reads the progress the session loaded from the saved keys: the hint is off for this run when
    // the saved level is past the first level with bad food, or the last level was finished before.
    void Construct(Game& game, const LevelSettingsArray& levels);

    // --- authored ---
    // The hint's object, inactive until it is shown.
    engine::Ref<engine::ui::CanvasGroup> hint;
    float showTime = 3.5f;  // seconds fully shown
    // While this object is active the hint waits (another hint holds its place on the screen).
    engine::Ref<engine::GameObject> waitWhileActive;

    void Update() override;

private:
    void Show();

    Game* _game = nullptr;          // injected; outlives the panel
    bool _done = false;             // shown in this run, or not needed at all
    std::vector<FoodItem*> _items;  // the spawner's list, kept to reuse its storage
};

}  // namespace chowline
