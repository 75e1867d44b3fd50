#pragma once
// The spawner: the spawn timer, the list of live food items, their per-frame movement and clean-up,
// the hand-over of eaten items to the game session, and the release of all items when play stops.
// Owned and driven by the game session; the items themselves are scene objects that the engine
// destroys, so the list holds weak handles and skips items that are gone.
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/settings/LevelSettings.h"

namespace chowline {

class FoodFactory;
class FoodItem;
class IFoodTarget;

class ItemSpawn {
public:
    // `game` receives eaten items. Loads the spawn timer steps of level 0; the first item is due
    // once Shuffle has been called. `foodFactory` and `settings` must outlive the spawner.
    ItemSpawn(IFoodTarget& game, FoodFactory& foodFactory, const LevelSettingsArray& settings);
    // Unsubscribes from every item still alive, so no item calls back into a gone spawner.
    ~ItemSpawn();
    ItemSpawn(const ItemSpawn&) = delete;
    ItemSpawn& operator=(const ItemSpawn&) = delete;

    // Setting it reloads the level's base timer steps, undoing any stage speed-up
    // (std::out_of_range outside the level array).
    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int level);

    // Once per frame during play: creates one item if it is due (at most one, however late).
    void OnTick();
    // Once per frame during play, after OnTick: moves every item at `speed` and destroys the ones
    // that have fallen out of the world.
    void OnUpdate(float speed);
    // Both timer steps become (1 - stage / 10) of the level's base steps; the spawn already due
    // keeps its time.
    void SpeedUpSpawn(int stage);
    // The next item is due a random interval from now.
    void Shuffle();
    // Sends every item up and away; each leaves the list when its flight ends.
    void ReleaseSpawn();
    // Removes the item from the list and from play; its object goes after its DestroyTimer.
    void DestroyItem(FoodItem& item);

    // The live items in spawn order (a copy, for inspection), how many there are, and whether
    // `item` is among them.
    std::vector<FoodItem*> Items() const;
    // The live items into `out` (cleared first). Per-frame callers keep one vector, which then stops
    // allocating once it has grown.
    void CopyItems(std::vector<FoodItem*>& out) const;
    size_t Count() const;
    bool Contains(const FoodItem& item) const;
    float MinStep() const { return minStep; }
    float MaxStep() const { return maxStep; }

private:
    struct Entry {
        engine::Ref<FoodItem> item;
        engine::EventToken token;  // our FoodEaten subscription on it
    };

    void CreateItem();
    void OnFoodItemEaten(FoodItem& item);
    float RandomTime() const;
    const LevelSettings& Level() const { return _settings[static_cast<size_t>(_currentLevel)]; }

    std::vector<Entry> _items;
    IFoodTarget& _game;
    FoodFactory& _foodFactory;
    const LevelSettingsArray& _settings;
    float _time = 0.f;
    float baseMinStep = 0.f;
    float baseMaxStep = 0.f;
    float minStep = 0.f;
    float maxStep = 0.f;
    int _currentLevel = 0;
    std::shared_ptr<char> _alive = std::make_shared<char>(0);  // release completions check it
};

}  // namespace chowline
