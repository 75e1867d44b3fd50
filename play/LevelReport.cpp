#include "play/LevelReport.h"

#include <fmt/format.h>

#include <algorithm>
#include <functional>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "game/app/GameResult.h"
#include "game/head/HeadView.h"
#include "game/world/FoodItem.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"
#include "game/world/MouthCollider.h"
#include "game/world/PoisonedFood.h"

namespace chowline::play {

std::string LevelStats::Line() const {
    return fmt::format("level {}: weight {} kg, good bites {}, poisoned bites {}, missed {}, score {}, {:.2f} s",
                       level, weight, goodBites, poisonedBites, missed, score, seconds);
}

void BiteCounter::OnTriggerEnter(engine::Collider& other) {
    auto* item = other.gameObject().GetComponent<FoodItem>();
    if (!item || WasEaten(item)) return;
    eaten.emplace_back(item);
    if (dynamic_cast<PoisonedFood*>(item))
        ++poisoned;
    else
        ++good;
}

bool BiteCounter::WasEaten(const FoodItem* item) const {
    return std::any_of(eaten.begin(), eaten.end(), [&](const auto& r) { return r.Get() == item; });
}

void LevelReport::Setup(GameContent& content, std::function<void(const LevelStats&)> onLevel) {
    _content = &content;
    _game = &content.game();
    _onLevel = std::move(onLevel);
    HeadView& head = content.head();
    auto self = engine::Ref<LevelReport>(this);
    head.ProgressChanged.Subscribe([self](float, int value) {
        if (self) self->_weight = value;
    });
    head.CompleteProgress.Subscribe([self](int) {
        if (self && self->_targetAt < 0) self->_targetAt = engine::Time::time();
    });
    MouthCollider* mouth = head.collider().Get();
    if (mouth) _bites = mouth->gameObject().AddComponent<BiteCounter>();
    _lastFakeLevel = _game->FakeLevel();
}

void LevelReport::Track() {
    // Items that left the spawner's list without being eaten or released fell out of the world.
    // Look-ups go through sorted copies of the addresses, so a field full of food stays cheap.
    auto sortedHas = [](const std::vector<const FoodItem*>& sorted, const FoodItem* item) {
        return std::binary_search(sorted.begin(), sorted.end(), item, std::less<const FoodItem*>());
    };
    _game->Spawner().CopyItems(_items);
    _sorted.assign(_items.begin(), _items.end());
    std::sort(_sorted.begin(), _sorted.end(), std::less<const FoodItem*>());
    for (auto& ref : _live) {
        FoodItem* item = ref.Get();
        bool listed = item && sortedHas(_sorted, item);
        if (listed) continue;
        bool eaten = _bites && item && _bites->WasEaten(item);
        bool released = item && item->transform().parent() &&
                        item->transform().parent()->gameObject().name() == "ToReleaseItems";
        if (!eaten && !released && item) ++_missed;
        ref = nullptr;
    }
    _live.erase(std::remove_if(_live.begin(), _live.end(), [](const auto& r) { return r.Raw() == nullptr; }),
                _live.end());
    _sorted.clear();
    for (const auto& ref : _live) _sorted.push_back(ref.Raw());
    std::sort(_sorted.begin(), _sorted.end(), std::less<const FoodItem*>());
    for (FoodItem* item : _items)
        if (!sortedHas(_sorted, item)) _live.emplace_back(item);
}

void LevelReport::Update() {
    if (!_content) return;
    Track();
    Game& game = *_game;
    if (game.FakeLevel() == _lastFakeLevel) return;
    float now = engine::Time::time();
    LevelStats s;
    s.level = _lastFakeLevel + 1;
    s.weight = _weight;
    s.goodBites = _bites ? _bites->good : 0;
    s.poisonedBites = _bites ? _bites->poisoned : 0;
    s.missed = _missed;
    s.score = _content->result().Score;
    s.seconds = now - _levelStart;
    s.secondsToTarget = _targetAt < 0 ? s.seconds : _targetAt - _levelStart;
    _levels.push_back(s);
    ++_completed;
    _lastFakeLevel = game.FakeLevel();
    _levelStart = now;
    _targetAt = -1.f;
    _missed = 0;
    if (_bites) {
        _bites->good = _bites->poisoned = 0;
        _bites->eaten.clear();
    }
    if (_onLevel) _onLevel(s);
}

}  // namespace chowline::play
