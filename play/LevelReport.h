#pragma once
// Watches the running game and reports each finished level: the number the player saw, the weight
// reached, good and poisoned bites, food that fell past the head, the bonus score and the game
// seconds it took (also the seconds until the target weight was reached).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace chowline {
class FoodItem;
class Game;
}  // namespace chowline

namespace chowline::content {
class GameContent;
}

namespace chowline::play {

using content::GameContent;

struct LevelStats {
    int level = 0;   // as shown to the player, from 1
    int weight = 0;  // kg reached
    int goodBites = 0;
    int poisonedBites = 0;
    int missed = 0;             // food that fell out of the world
    int score = 0;              // the bonus phase's result
    float secondsToTarget = 0;  // game seconds from the level start to the target weight
    float seconds = 0;          // game seconds from the level start to its end

    std::string Line() const;
};

// Counts bites from the mouth's contacts (it sits on the mouth object beside the trigger).
class BiteCounter : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    int good = 0, poisoned = 0;
    // The items eaten this level (handles: a new item at a freed address is not mistaken for one).
    std::vector<engine::Ref<FoodItem>> eaten;
    bool WasEaten(const FoodItem* item) const;
};

// A component placed last in the scene, so it sees each frame after the game has played it.
class LevelReport : public engine::Component {
public:
    // Must be set up before the first frame (the head takes its event lists when it starts).
    void Setup(GameContent& content, std::function<void(const LevelStats&)> onLevel);
    void Update() override;
    int completed() const { return _completed; }
    const std::vector<LevelStats>& levels() const { return _levels; }

private:
    void Track();

    GameContent* _content = nullptr;
    Game* _game = nullptr;  // resolved once: a container look-up allocates, and this runs every frame
    engine::Ref<BiteCounter> _bites;
    std::function<void(const LevelStats&)> _onLevel;
    int _lastFakeLevel = 0;
    int _weight = 0;
    float _levelStart = 0.f;
    float _targetAt = -1.f;
    int _missed = 0;
    int _completed = 0;
    std::vector<engine::Ref<FoodItem>> _live;  // the spawner's items as of the last frame, in its order
    std::vector<FoodItem*> _items;             // the spawner's list this frame, kept to reuse its storage
    std::vector<LevelStats> _levels;
};

}  // namespace chowline::play
