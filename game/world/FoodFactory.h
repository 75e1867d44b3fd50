#pragma once
// Makes the food: picks good or bad food by the current level's ratio, a template within that list,
// and the next spawn point, then has the container instantiate and inject the copy there. One shared
// instance, built by the dependency container.
#include <array>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/di/Declare.h"
#include "game/settings/LevelSettings.h"

namespace engine {
class Prefab;
namespace di {
class Container;
}
}  // namespace engine

namespace chowline {

class FoodItem;
class SpawnPoints;
class ThingsSpawn;

// Food templates: prefabs whose root object carries a FoodItem (EdibleFood or PoisonedFood). The
// prefabs are owned by the content and outlive the scene.
using FoodTemplateList = std::vector<const engine::Prefab*>;
// Element 0: the good food templates; element 1: the bad food templates.
using FoodTemplateArrays = std::array<FoodTemplateList, 2>;

class FoodFactory {
public:
    using Inject = engine::di::Ctor<SpawnPoints&, engine::di::Container&, const FoodTemplateArrays&,
                                    const LevelSettingsArray&>;
    // Refuses (std::runtime_error) an empty template list, a missing template, a template without a
    // FoodItem on its root, and an empty level array.
    FoodFactory(SpawnPoints& points, engine::di::Container& container, const FoodTemplateArrays& foodTypes,
                const LevelSettingsArray& levelSettings);

    // Stores the level index (std::out_of_range outside the level array).
    void SetCurrentLevel(int level);

    // A new item of the chosen food, injected, a child of the next spawn point and placed on it.
    FoodItem& Create();

private:
    const engine::Prefab& SelectFood() const;

    engine::Ref<SpawnPoints> _points;
    engine::di::Container& _container;
    FoodTemplateList _goodFood;
    FoodTemplateList _badFood;
    const LevelSettingsArray& _settings;
    int _currentLevel = 0;
    engine::Ref<ThingsSpawn> _last;  // the previous item's point; none before the first
};

}  // namespace chowline
