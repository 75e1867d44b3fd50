#include "game/juice/PoisonHint.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"
#include "game/world/PoisonedFood.h"

namespace chowline {

namespace {
constexpr float FadeIn = 0.25f;
constexpr float FadeOut = 0.4f;

// True when progress at level index `currentLevel`, with the zero-based level number `fakeLevel`
// shown, means the player has finished a level with bad food.
bool HasMetPoison(int currentLevel, int fakeLevel, const LevelSettingsArray& levels) {
    const auto first = std::find_if(levels.begin(), levels.end(),
                                    [](const LevelSettings& level) { return level.IsBadFoodActive(); });
    if (first == levels.end()) return false;
    const long long firstPoisoned = first - levels.begin();
    // Past the last record the shown number runs ahead of the index: the last level (at or after
    // the first poisoned one) has been finished at least once.
    return currentLevel > firstPoisoned || fakeLevel > currentLevel;
}
}  // namespace

void PoisonHint::Construct(Game& game, const LevelSettingsArray& levels) {
    _game = &game;
    // The session has read the saved keys by now and has not advanced a level yet.
    _done = HasMetPoison(game.CurrentLevel(), game.FakeLevel(), levels);
}

void PoisonHint::Update() {
    if (_done || !_game) return;
    _game->Spawner().CopyItems(_items);
    const bool poisoned = std::any_of(_items.begin(), _items.end(), [](const FoodItem* item) {
        return dynamic_cast<const PoisonedFood*>(item);
    });
    if (!poisoned) return;
    if (engine::GameObject* other = waitWhileActive.Get(); other && other->activeInHierarchy()) return;
    _done = true;
    Show();
}

void PoisonHint::Show() {
    engine::ui::CanvasGroup* group = hint.Get();
    if (!group) return;
    namespace tw = engine::tween;
    auto fade = [group](float to, float seconds) {
        return tw::FloatTo(
            *group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, to,
            seconds);
    };
    // Made transparent before it is activated, so that the hint does not flash at its authored
    // opacity.
    group->SetAlpha(0.f);
    group->gameObject().SetActive(true);
    const engine::Ref<engine::ui::CanvasGroup> target(group);
    tw::Sequence::Create()
        .Append(fade(1.f, FadeIn))
        .AppendInterval(showTime)
        .Append(fade(0.f, FadeOut))
        .OnComplete([target] {
            if (engine::ui::CanvasGroup* g = target.Get()) g->gameObject().SetActive(false);
        });
}

}  // namespace chowline
