#pragma once
// Teaches the poison: the first time a poisoned item rides the belt (once per installation, kept
// in the preferences under ShownKey) a short hint fades in, stays a few seconds and fades out.
// Play goes on under it; the hint takes no input.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "game/world/Game.h"

namespace engine::ui {
class CanvasGroup;
}

namespace chowline {

class FoodItem;

class PoisonHint : public engine::Component, public engine::di::Injectable {
public:
    // Set to 1 once the hint has been shown.
    static constexpr const char* ShownKey = "PoisonHintShown";

    CHOWLINE_INJECT(engine::di::Injectable, &PoisonHint::Construct)
    void Construct(Game& game);

    // --- authored ---
    // The hint's object, inactive until it is shown.
    engine::Ref<engine::ui::CanvasGroup> hint;
    float showTime = 3.5f;  // seconds fully shown
    // While this object is active the hint waits (another hint holds its place on the screen).
    engine::Ref<engine::GameObject> waitWhileActive;

    void Update() override;

private:
    void Show();

    Game* _game = nullptr;  // injected; outlives the panel
    bool _done = false;
    std::vector<FoodItem*> _items;  // the spawner's list, kept to reuse its storage
};

}  // namespace chowline
