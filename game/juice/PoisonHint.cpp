/*
 * Looks through the spawner's items each frame until one is a PoisonedFood, then plays the hint
 * and records that in the preferences. Update holds all the conditions and latches _done, after
 * which it returns at once; Show only builds the tween sequence of fade in, hold and fade out.
 */
#include "game/juice/PoisonHint.h"

#include <algorithm>

#include "engine/core/Engine.h"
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
}  // namespace

void PoisonHint::Construct(Game& game) {
    _game = &game;
}

void PoisonHint::Update() {
    if (_done || !_game) return;
    engine::Prefs& prefs = engine::Engine::Get().prefs();
    if (prefs.GetInt(ShownKey, 0) != 0) {
        _done = true;
        return;
    }
    _game->Spawner().CopyItems(_items);
    const bool poisoned = std::any_of(_items.begin(), _items.end(), [](const FoodItem* item) {
        return dynamic_cast<const PoisonedFood*>(item);
    });
    if (!poisoned) return;
    // Leaving before _done is set only postpones the hint: the next frame asks again, and a
    // poisoned item must still be among the items by then.
    if (engine::GameObject* other = waitWhileActive.Get(); other && other->activeInHierarchy()) return;
    _done = true;
    prefs.SetInt(ShownKey, 1);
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
