#include "game/states/GameState.h"

#include "game/head/HeadView.h"
#include "game/states/EndState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/states/StartupState.h"
#include "game/ui/ButtonMarkers.h"
#include "game/ui/PoisonWidget.h"
#include "game/ui/ProgressWidget.h"

namespace chowline {

void GameState::Construct(HeadView& headView) {
    _headView = headView;
    // Subscribed during composition, before the head starts and takes its snapshots; never removed.
    auto self = engine::Ref<GameState>(this);
    headView.ProgressChanged.Subscribe([self](float percent, int value) {
        if (auto* s = self.Get()) s->OnProgressChanged(percent, value);
    });
    headView.CompleteProgress.Subscribe([self](int weight) {
        if (auto* s = self.Get()) s->OnProgressComplete(weight);
    });
    headView.PoisonTick.Subscribe([self](float progress, int timeLeft) {
        if (auto* s = self.Get()) s->OnHeadPoison(progress, timeLeft);
    });
    _states.StateChanged.Subscribe([self](GameLoopState* /*previous*/, GameLoopState* current) {
        if (auto* s = self.Get()) s->LockPauseForBonus(current);
    });
    for (GameLoopState* state : gameObject().GetComponentsInChildren<GameLoopState>(true)) {
        state->Create(_states);
        _states.PushState(*state);
    }
}

// Hiding the screen drops the button listeners, so they are installed anew on each entry.
// StartupState is requested last, when buttons and widgets are ready.
void GameState::EnterState(StateController& controller, IApplicationState* /*routeFrom*/) {
    DefineButtons(controller);
    DefineWidgets();
    Show();
    OnStartUp();
}

void GameState::ExitState() {
    Hide();
}

void GameState::DefineButtons(StateController& /*controller*/) {
    OnButtonClick<StartupGameButton>([this] { _states.Execute<PlayState>(); });
    OnButtonClick<PauseMenuButton>([this] { _states.Execute<PauseState>(); });
    OnButtonClick<ContinueGameButton>([this] { _states.Execute<PlayState>(); });
    // Goes straight to EndState, so a level left this way shows no result panel.
    OnButtonClick<ExitGameButton>([this] { _states.Execute<EndState>(); });
}

// A widget that is not found is simply left out. One that is found is set to zero, which clears
// what the previous level displayed.
void GameState::DefineWidgets() {
    ProgressWidget* progress = nullptr;
    if (TryGetWidget(progress)) {
        _progress = progress;
        progress->Format(0.f, 0);
    }
    PoisonWidget* poison = nullptr;
    if (TryGetWidget(poison)) {
        _poison = poison;
        poison->Format(0.f, 0);
    }
}

void GameState::OnStartUp() {
    _states.Execute<StartupState>();
}

void GameState::OnProgressChanged(float percent, int value) {
    ProgressWidget* p = _progress.Get();
    if (!p) return;
    if (HeadView* head = _headView.Get()) p->SetStages(head->ProgressStages());
    p->Format(percent, value);
}

void GameState::OnProgressComplete(int /*weight*/) {
    _states.Execute<MultiplierState>();
}

// Reaching the target slides the play panel out with its pause button still on screen for 0.25 s;
// a pause then would come back to play under the bonus phase's camera and lowered belt. From the
// bonus phase's request until the next state is requested the button takes no press (Esc presses
// it too, so Esc does nothing either); every timing stays as it was.
void GameState::LockPauseForBonus(GameLoopState* current) {
    PauseMenuButton* button = nullptr;
    if (TryGetButton(button)) button->Locked = dynamic_cast<MultiplierState*>(current) != nullptr;
}

void GameState::OnHeadPoison(float progress, int timeLeft) {
    if (auto* p = _poison.Get()) p->Format(progress, timeLeft);
}

}  // namespace chowline
