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
    return fmt::format(
        "level {}: weight {} kg, good bites {}, poisoned bites {}, missed {}, score {}, {:.2f} s", level,
        weight, goodBites, poisonedBites, missed, score, seconds);
}

void BiteCounter::OnTriggerEnter(engine::Collider& other) {
    auto* item = other.gameObject().GetComponent<FoodItem>();
    // An item already in `eaten` is skipped, so touching the mouth twice within a level counts as
    // one bite.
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
    // The subscribers hold a handle and test it before use, because nothing here unsubscribes
    // them.
    auto self = engine::Ref<LevelReport>(this);
    head.ProgressChanged.Subscribe([self](float, int value) {
        if (self) self->_weight = value;
    });
    // Only the first event of a level sets the time; a negative _targetAt means the target is not
    // reached yet.
    head.CompleteProgress.Subscribe([self](int) {
        if (self && self->_targetAt < 0) self->_targetAt = engine::Time::time();
    });
    MouthCollider* mouth = head.collider().Get();
    if (mouth) _bites = mouth->gameObject().AddComponent<BiteCounter>();
    _lastFakeLevel = _game->FakeLevel();
}

void LevelReport::Track() {
    // Items that left the spawner's list without being eaten or released fell out of the world.
    // The spawner keeps its list in spawn order and adds new items at its end, and _live is the list
    // as of the last frame: one walk of both finds the items that left and the new ones.
    _game->Spawner().CopyItems(_items);
    size_t next = 0;  // the first entry of _items not yet matched
    // With A, B, C in _live and B, C, D in _items, A fails to match B and is judged, B and C
    // match, and D is appended afterwards.
    for (auto& ref : _live) {
        FoodItem* item = ref.Get();
        if (item && next < _items.size() && _items[next] == item) {
            ++next;
            continue;
        }
        bool eaten = _bites && item && _bites->WasEaten(item);
        bool released = item && item->transform().parent() &&
                        item->transform().parent()->gameObject().name() == "ToReleaseItems";
        if (!eaten && !released && item) ++_missed;
        ref = nullptr;
    }
    std::erase_if(_live, [](const auto& r) { return r.Raw() == nullptr; });
    for (; next < _items.size(); ++next) _live.emplace_back(_items[next]);
}

void LevelReport::Update() {
    if (!_content) return;
    Track();
    Game& game = *_game;
    // Counted from the session's own count: the level number stays put at its maximum.
    if (game.LevelsFinished() == _completed) return;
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
