/*
 * Checks the food templates and the level array once at construction, then turns each Create call
 * into one placed item. Create asks the spawn point set for the point that follows the last one
 * used, lets SelectFood draw a template from the good or bad list, and has the container copy it
 * under that point. A level change must reach SetCurrentLevel before the next Create, because
 * SelectFood reads the bad-food settings of the stored level, which starts at 0.
 */
#include "game/world/FoodFactory.h"

#include <fmt/format.h>

#include <cstdint>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/di/Container.h"
#include "game/world/FoodItem.h"
#include "game/world/SpawnPoints.h"
#include "game/world/ThingsSpawn.h"

namespace chowline {

namespace {
void CheckTemplates(const FoodTemplateList& list, const char* kind, int element) {
    if (list.empty())
        throw std::runtime_error(
            fmt::format("FoodFactory: the {} food template list (element {}) is empty", kind, element));
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i])
            throw std::runtime_error(fmt::format("FoodFactory: {} food template {} is missing", kind, i));
        if (!list[i]->Get<FoodItem>())
            throw std::runtime_error(fmt::format(
                "FoodFactory: {} food template {} ('{}') has no FoodItem component on its root object", kind,
                i, list[i]->name()));
    }
}
}  // namespace

FoodFactory::FoodFactory(SpawnPoints& points, engine::di::Container& container,
                         const FoodTemplateArrays& foodTypes, const LevelSettingsArray& levelSettings)
    : _points(points),
      _container(container),
      _goodFood(foodTypes[0]),
      _badFood(foodTypes[1]),
      _settings(levelSettings) {
    // SelectFood relies on these checks: an empty list would give it the range 0 to -1, and a null
    // template would be dereferenced there. They keep holding because the factory checks and uses
    // its own copies of both lists.
    CheckTemplates(_goodFood, "good", 0);
    CheckTemplates(_badFood, "bad", 1);
    if (_settings.empty()) throw std::runtime_error("FoodFactory: the level array is empty");
}

void FoodFactory::SetCurrentLevel(int level) {
    if (level < 0 || static_cast<size_t>(level) >= _settings.size())
        throw std::out_of_range(fmt::format(
            "FoodFactory: level index {} is outside the level array (0 to {})", level, _settings.size() - 1));
    _currentLevel = level;
}

FoodItem& FoodFactory::Create() {
    if (!_points) throw std::runtime_error("FoodFactory: the spawn point set has been destroyed");
    ThingsSpawn& point = _points->GetNextPoint(_last.Get());
    // Remembered as soon as the point is chosen, so if a later step throws, the next call still
    // moves on from this point.
    _last = point;
    const engine::Prefab& food = SelectFood();
    engine::GameObject& copy = _container.Instantiate(food, &point.transform());
    auto* item = copy.GetComponent<FoodItem>();
    if (!item)
        throw std::runtime_error(fmt::format(
            "FoodFactory: the copy of food template '{}' has no FoodItem on its root", food.name()));
    item->transform().SetPosition(point.GetSpawnPosition());
    return *item;
}

const engine::Prefab& FoodFactory::SelectFood() const {
    const LevelSettings& level = _settings[static_cast<size_t>(_currentLevel)];
    engine::Random& random = engine::Engine::Get().random();
    const FoodTemplateList* list = &_goodFood;
    if (level.IsBadFoodActive()) {
        // Good food with probability x / (x + y).
        const glm::ivec2 ratio = level.GoodToBadFoodRatio();
        // In 64 bits: two large parts would overflow their sum.
        const std::int64_t k = random.UniformInt64(0, static_cast<std::int64_t>(ratio.x) + ratio.y - 1);
        // With a ratio of 3 to 1, k is drawn from 0 to 3: 0, 1 and 2 take good food, 3 takes bad
        // food.
        list = k < ratio.x ? &_goodFood : &_badFood;
    }
    return *(*list)[static_cast<size_t>(random.UniformInt(0, static_cast<int>(list->size()) - 1))];
}

}  // namespace chowline
