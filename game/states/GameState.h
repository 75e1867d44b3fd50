#pragma once
// The application state in which the game is played: the game screen, whose subtree holds one panel
// per in-game state. It owns the machine over those panels, starts each level with the startup
// state, moves to the bonus phase when the head reaches its target (the pause button then takes no
// press until the next state), wires the four game buttons and feeds the progress and poison
// widgets from the head.
#include "engine/core/Ref.h"
#include "game/app/IApplicationState.h"
#include "game/app/StateMachine.h"
#include "game/head/HeadView.h"
#include "game/states/GameLoopState.h"
#include "game/ui/ScreenLayout.h"

namespace chowline {

class PoisonWidget;
class ProgressWidget;

class GameState : public ScreenLayout, public IApplicationState {
public:
    CHOWLINE_INJECT(ScreenLayout, &GameState::Construct)

    // Installs the four button behaviours, resets the two widgets, shows the screen and executes
    // StartupState (which exits the state the previous level left current).
    void EnterState(StateController& controller, IApplicationState* routeFrom) override;
    // Hides the screen (every button loses its listeners); the in-game state stays current.
    void ExitState() override;

    // The in-game machine (for tests and tools; the states reach it through IStateExecutable).
    StateMachine<GameLoopState>& States() { return _states; }

private:
    // After the screen's own Construct: subscribes to the head's progress, completion and poison
    // events for good, and registers every in-game panel of the subtree (inactive ones included,
    // hierarchy order) with the machine, which hides it.
    void Construct(HeadView& headView);
    void DefineButtons(StateController& controller);
    void DefineWidgets();
    void OnStartUp();
    void OnProgressChanged(float percent, int value);
    void OnProgressComplete(int weight);
    void OnHeadPoison(float progress, int timeLeft);
    // After every switch: the pause button is locked while the bonus phase is current.
    void LockPauseForBonus(GameLoopState* current);

    StateMachine<GameLoopState> _states;
    engine::Ref<HeadView> _headView;
    engine::Ref<ProgressWidget> _progress;
    engine::Ref<PoisonWidget> _poison;
};

}  // namespace chowline
