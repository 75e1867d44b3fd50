/*
 * Turns the stored score into a picture and a line of text, then requests EndState once the
 * display time has run out. Construct must have supplied the result before the slide-in ends,
 * because OnEnterState reads the score then. The delayed request carries the number of the visit
 * that scheduled it, so a timer left from an earlier visit does nothing.
 */
#include "game/states/CompleteState.h"

#include <fmt/format.h>

#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/app/GameResult.h"
#include "game/states/EndState.h"

namespace chowline {

namespace {

template <class T>
T& Required(const engine::Ref<T>& ref, const CompleteState& state, const std::string& field) {
    T* target = ref.Get();
    if (!target)
        throw std::logic_error(fmt::format("CompleteState on '{}': {} is not set or has been destroyed",
                                           state.gameObject().name(), field));
    return *target;
}

}  // namespace

CompleteState::CompleteState() : _displayTime(5.f) {}

void CompleteState::Construct(GameResult& result, Game& game) {
    _result = &result;
    _game = &game;
}

void CompleteState::SetDisplayTime(float seconds) {
    // NaN compares false with 0, so the sign test alone would let it through.
    if (!std::isfinite(seconds) || seconds < 0.f)
        throw std::invalid_argument(fmt::format(
            "CompleteState: _displayTime must be a finite number of seconds >= 0, not {}", seconds));
    _displayTime = seconds;
}

// The result is 0, 1 or 2 for every int, so it can index `_images` unchecked: 49 gives 0, 50 and
// 99 give 1, 100 gives 2, and a negative score gives 0.
int CompleteState::PictureFor(int score) {
    if (score < 50) return 0;
    if (score < 100) return 1;
    return 2;
}

void CompleteState::OnEnterState() {
    if (!_result) throw std::logic_error("CompleteState on '" + gameObject().name() + "' was not injected");
    const int score = _result->Score;
    const int picture = PictureFor(score);
    Required(_images[static_cast<size_t>(picture)], *this, fmt::format("_images[{}]", picture))
        .SetEnabled(true);
    Required(_resultField, *this, "_resultField").SetText(fmt::format("YOU GAINED {0} KG", score));
    // The visit is captured here because EnteringVisit returns 0 again once this hook has
    // returned.
    engine::tween::Sequence::Create()
        .AppendInterval(_displayTime)
        .OnComplete([self = engine::Ref<CompleteState>(this), visit = EnteringVisit()] {
            // Only while this visit lasts: a result left meanwhile has no end of its own.
            if (CompleteState* state = self.Get(); state && state->IsVisitCurrent(visit))
                state->Execute<EndState>();
        });
}

// Clears every slot without working out which one was shown; unset or destroyed pictures are
// skipped here, whereas entry throws for the chosen one.
void CompleteState::OnExitState() {
    for (const auto& image : _images)
        if (engine::ui::Image* i = image.Get()) i->SetEnabled(false);
}

}  // namespace chowline
