/*
 * Runs as a chain of callbacks: entering starts an endless blink and a timed coroutine, the
 * coroutine's end starts the panel fade, and the fade's end kills the blink and executes the next
 * state. The blink sequence is handed along that chain, so the last step stops the one its own
 * entry started. The scene references are looked up again after the wait and must still be alive
 * then.
 */
#include "game/states/LoadingState.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "game/app/AppExtensions.h"
#include "game/app/StateController.h"
#include "game/states/MainMenuState.h"

namespace chowline {

namespace tw = engine::tween;

namespace {

// How far the panel fades before the switch (not to 0), and how long that takes.
constexpr float PanelEndAlpha = 0.05f;
constexpr float PanelFadeTime = 1.f;

// Stated as a negated "inside the range" test so that NaN, which fails both comparisons, is
// rejected too; 1 and 10 themselves pass.
float CheckedDelay(float seconds, const char* field) {
    if (!(seconds >= LoadingState::MinDelay && seconds <= LoadingState::MaxDelay))
        throw std::invalid_argument(fmt::format("LoadingState: {} must lie between {} and {} seconds, not {}",
                                                field, LoadingState::MinDelay, LoadingState::MaxDelay,
                                                seconds));
    return seconds;
}

template <class T>
T& Required(const engine::Ref<T>& ref, const LoadingState& state, const char* field) {
    T* target = ref.Get();
    if (!target)
        throw std::logic_error(fmt::format("LoadingState on '{}': {} is not set or has been destroyed",
                                           state.gameObject().name(), field));
    return *target;
}

tw::Tween FadeLabel(engine::ui::Label& label, float to, float duration) {
    // The tween never calls these once the label is destroyed.
    return tw::FloatTo(
        label, [&label] { return label.alpha(); }, [&label](float a) { label.SetAlpha(a); }, to, duration);
}

}  // namespace

LoadingState::LoadingState() : _blinkDelay(1.f) {}

void LoadingState::SetLoadingDelay(float seconds) {
    _loadingDelay = CheckedDelay(seconds, "_loadingDelay");
}

void LoadingState::SetBlinkDelay(float seconds) {
    _blinkDelay = CheckedDelay(seconds, "_blinkDelay");
}

void LoadingState::EnterState(StateController& controller, IApplicationState* /*routeFrom*/) {
    engine::ui::Label& label = Required(_loadingLabel, *this, "_loadingLabel");
    engine::ui::CanvasGroup& panel = Required(_loadingPanel, *this, "_loadingPanel");
    Show();
    panel.SetAlpha(1.f);
    // A blink delay of 1 gives 0.5 s out and 0.5 s in. Yoyo plays every second loop backwards, and
    // out-then-in reads the same reversed, so a label starting at alpha 1 does not jump between
    // loops.
    const float half = _blinkDelay * 0.5f;
    _blink = tw::Sequence::Create()
                 .Append(FadeLabel(label, 0.f, half))
                 .Append(FadeLabel(label, 1.f, half))
                 .SetLoops(-1, tw::LoopType::Yoyo);
    // The wait holds only a weak reference to this state and does nothing if the state is gone.
    // The controller is captured by plain reference, so it has to outlive both the wait and the
    // fade.
    AppExtensions::PlayCoroutine(
        Await(_loadingDelay, [self = engine::Ref<LoadingState>(this), &controller, blink = _blink] {
            if (LoadingState* state = self.Get()) state->OnLoadingComplete(controller, blink);
        }));
}

void LoadingState::ExitState() {
    Hide();
}

void LoadingState::OnLoadingComplete(StateController& controller, engine::tween::Sequence blink) {
    engine::ui::CanvasGroup& panel = Required(_loadingPanel, *this, "_loadingPanel");
    tw::FloatTo(
        panel, [&panel] { return panel.alpha(); }, [&panel](float a) { panel.SetAlpha(a); }, PanelEndAlpha,
        PanelFadeTime)
        .OnComplete([&controller, blink] {
            // The blink loops without end, so nothing but a kill stops it.
            blink.Kill();  // stops where it stands, without completing
            controller.ExecuteState<MainMenuState>();
        });
}

// Both parameters are taken by value because the coroutine frame must own them: the caller's
// temporary function is destroyed long before the wait ends.
engine::Routine LoadingState::Await(float delay, std::function<void()> complete) {
    co_await engine::WaitForSeconds{delay};
    if (complete) complete();
}

}  // namespace chowline
