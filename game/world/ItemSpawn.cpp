/*
 * Creates food on a timer, moves it and takes it out of play again. An item enters the list in
 * CreateItem with a FoodEaten subscription and normally leaves through DestroyItem, whether it was
 * eaten, fell or finished its release flight. When one is eaten, its event reaches
 * OnFoodItemEaten, the item picks the matching target method, and the target is expected to call
 * DestroyItem. SetCurrentLevel comes before Shuffle, since the due time is drawn from the steps it
 * loads.
 */
#include "game/world/ItemSpawn.h"

#include <fmt/format.h>

#include <optional>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/world/EdibleFood.h"
#include "game/world/FoodFactory.h"
#include "game/world/PoisonedFood.h"

namespace chowline {

namespace {
// An item this deep along its spawn point's axis and this far down has fallen out of the world.
constexpr float FallenDepth = 36.f;
constexpr float FallenHeight = -6.f;
}  // namespace

ItemSpawn::ItemSpawn(IFoodTarget& game, FoodFactory& foodFactory, const LevelSettingsArray& settings)
    : _game(game), _foodFactory(foodFactory), _settings(settings) {
    if (_settings.empty()) throw std::runtime_error("ItemSpawn: the level array is empty");
    SetCurrentLevel(0);
}

ItemSpawn::~ItemSpawn() {
    for (const Entry& e : _items)
        if (FoodItem* item = e.item.Get()) item->FoodEaten.Unsubscribe(e.token);
}

void ItemSpawn::SetCurrentLevel(int level) {
    if (level < 0 || static_cast<size_t>(level) >= _settings.size())
        throw std::out_of_range(fmt::format("ItemSpawn: level index {} is outside the level array (0 to {})",
                                            level, _settings.size() - 1));
    _currentLevel = level;
    const glm::vec2 steps = Level().FoodSpawnTimerSteps();
    minStep = baseMinStep = steps.x;
    maxStep = baseMaxStep = steps.y;
}

float ItemSpawn::RandomTime() const {
    return engine::Time::time() + engine::Engine::Get().random().UniformFloat(minStep, maxStep);
}

void ItemSpawn::Shuffle() {
    _time = RandomTime();
}

void ItemSpawn::OnTick() {
    if (_time > engine::Time::time()) return;
    CreateItem();
    _time = RandomTime();  // counted from this frame, so a late frame never creates a burst
}

void ItemSpawn::CreateItem() {
    FoodItem& item = _foodFactory.Create();
    // The sideways chance is tested against a generator of its own for each item.
    const float r = engine::Engine::Get().random().Fork().Chance01();
    const LevelSettings& level = Level();
    std::optional<float> chance;
    if (dynamic_cast<PoisonedFood*>(&item) && level.BadFoodHorizontalMovement())
        chance = level.BadFoodHorizontalMovementChance();
    else if (dynamic_cast<EdibleFood*>(&item) && level.GoodFoodHorizontalMovement())
        chance = level.GoodFoodHorizontalMovementChance();
    // With a chance of 0.3, a draw of 0.25 switches the swing on. A draw of 0.6 leaves the
    // template's own setting, so a template authored to swing still does.
    if (chance && *chance >= r) item.SetMoveableHorizontal(true);

    const engine::EventToken token =
        item.FoodEaten.Subscribe([this](FoodItem& eaten) { OnFoodItemEaten(eaten); });
    _items.push_back({engine::Ref<FoodItem>(item), token});
}

void ItemSpawn::OnFoodItemEaten(FoodItem& item) {
    item.AcceptTarget(_game);
}

void ItemSpawn::OnUpdate(float speed) {
    const glm::ivec2 spread = Level().HorizontalVelocityDenominatorSpread();
    // Backwards, so that removing the current item skips no other.
    for (size_t i = _items.size(); i-- > 0;) {
        FoodItem* item = _items[i].item.Get();
        if (!item) {  // destroyed by someone else (a release holder, a scene unload)
            _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        item->OnMove(speed, spread);
        const glm::vec3 local = item->transform().localPosition();
        // Both limits must be reached: an item far along but still high is left to fall.
        // DestroyItem erases entry i, and the entries that shift down have already been handled
        // this frame.
        if (local.z >= FallenDepth && local.y <= FallenHeight) DestroyItem(*item);
    }
}

void ItemSpawn::DestroyItem(FoodItem& item) {
    for (auto it = _items.begin(); it != _items.end(); ++it) {
        if (it->item.Get() != &item) continue;
        // Copied before the erase, which destroys the entry and invalidates the iterator.
        const engine::EventToken token = it->token;
        _items.erase(it);
        item.FoodEaten.Unsubscribe(token);
        break;
    }
    item.Destroy();
}

void ItemSpawn::SpeedUpSpawn(int stage) {
    const float s = static_cast<float>(stage);
    // Taken from the base steps, so repeated calls do not add up: base steps 1 and 2 at stage 3
    // give 0.7 and 1.4. At stage 10 both are 0 and an item is due on each tick.
    minStep = baseMinStep - baseMinStep * s / 10.f;
    maxStep = baseMaxStep - baseMaxStep * s / 10.f;
}

void ItemSpawn::ReleaseSpawn() {
    engine::Scene& scene = engine::Engine::Get().scene();
    // The holder lives 2 s, longer than the 0.5 s flight plus the default 0.5 s DestroyTimer, so
    // by default the items go before it does.
    engine::GameObject& holder = scene.CreateObject("ToReleaseItems");
    for (size_t i = 0; i < _items.size(); ++i) {
        FoodItem* item = _items[i].item.Get();
        if (!item) continue;
        item->transform().SetParent(&holder.transform(), true);
        // The flight may end after the spawner is gone, so the captured `this` is used only while
        // _alive, which is released with the spawner, still exists.
        item->Release([this, alive = std::weak_ptr<char>(_alive)](FoodItem& flown) {
            if (!alive.expired()) DestroyItem(flown);
        });
    }
    // Whatever is still under the holder then goes with it.
    scene.Destroy(holder, 2.f);
}

std::vector<FoodItem*> ItemSpawn::Items() const {
    std::vector<FoodItem*> items;
    CopyItems(items);
    return items;
}

void ItemSpawn::CopyItems(std::vector<FoodItem*>& out) const {
    out.clear();
    for (const Entry& e : _items)
        if (FoodItem* item = e.item.Get()) out.push_back(item);
}

size_t ItemSpawn::Count() const {
    size_t n = 0;
    // An entry whose item was destroyed elsewhere stays listed until the next OnUpdate, so the
    // vector can be longer than this count.
    for (const Entry& e : _items) n += e.item ? 1 : 0;
    return n;
}

bool ItemSpawn::Contains(const FoodItem& item) const {
    for (const Entry& e : _items)
        if (e.item.Get() == &item) return true;
    return false;
}

}  // namespace chowline
