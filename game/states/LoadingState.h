#pragma once
// The loading screen, an application state: shows the panel with a blinking label for
// `_loadingDelay` seconds, fades the panel almost out over 1 s, then stops the blink and executes
// the main menu. Registered at composition; the usual route does not pass through it.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "game/app/IApplicationState.h"
#include "game/ui/ScreenLayout.h"

namespace engine::ui {
class CanvasGroup;
class Label;
}  // namespace engine::ui

namespace chowline {

class LoadingState : public ScreenLayout, public IApplicationState {
public:
    // The authored range of both delays, in seconds.
    static constexpr float MinDelay = 1.f;
    static constexpr float MaxDelay = 10.f;

    LoadingState();

    // Shows the screen, sets the panel's alpha to 1, starts the blink and the loading wait.
    // std::logic_error naming the field when the label or the panel is not set.
    void EnterState(StateController& controller, IApplicationState* routeFrom) override;
    // Hide().
    void ExitState() override;

    // --- authored ---
    // The label that blinks, and the group whose alpha fades the whole panel.
    void SetLoadingLabel(engine::Ref<engine::ui::Label> label) { _loadingLabel = label; }
    void SetLoadingPanel(engine::Ref<engine::ui::CanvasGroup> panel) { _loadingPanel = panel; }
    // Seconds the loading is shown (1 by default) and one blink lasts, fade out plus fade in (1 by
    // default). std::invalid_argument naming the field for a value outside MinDelay..MaxDelay.
    void SetLoadingDelay(float seconds);
    void SetBlinkDelay(float seconds);
    float LoadingDelay() const { return _loadingDelay; }
    float BlinkDelay() const { return _blinkDelay; }

    // The blink is running: from EnterState until the panel's fade has completed.
    bool IsBlinking() const { return _blink.IsActive(); }

private:
    // Fades the panel to 0.05 over 1 s; then kills `blink` and executes MainMenuState.
    void OnLoadingComplete(StateController& controller, engine::tween::Sequence blink);
    // Waits `delay` seconds of game time, then calls `complete` (if set).
    static engine::Routine Await(float delay, std::function<void()> complete);

    engine::Ref<engine::ui::Label> _loadingLabel;
    engine::Ref<engine::ui::CanvasGroup> _loadingPanel;
    float _loadingDelay = MinDelay;
    float _blinkDelay;
    engine::tween::Sequence _blink;  // kept from EnterState to be killed when loading ends
};

}  // namespace chowline
