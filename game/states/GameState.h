#pragma once
// The application state in which the game is played: the game screen, whose subtree holds one panel
// per in-game state. It owns the machine over those panels, starts each level with the startup
// state, moves to the bonus phase when the head reaches its target, wires the four game buttons and
// feeds the progress and poison widgets from the head.
#include "game/head/HeadView.h"
#include "game/ui/PoisonWidget.h"
#include "game/ui/ProgressWidget.h"
#include "game/app/IApplicationState.h"
#include "game/app/StateMachine.h"
#include "game/states/GameLoopState.h"
#include "game/ui/ScreenLayout.h"

namespace chowline {


class GameState : public ScreenLayout, public IApplicationState {
public:
    CHOWLINE_INJECT(ScreenLayout, &GameState::Construct)

    void EnterState(StateController& controller, IApplicationState* routeFrom) override;
    void ExitState() override;

    // The in-game machine (for tests and tools; the states reach it through IStateExecutable).
    StateMachine<GameLoopState>& States() { return _states; }

private:
    void Construct(HeadView& headView);
    void DefineButtons(StateController& controller);
    void DefineWidgets();
    void OnStartUp();
    void OnProgressChanged(float percent, int value);
    void OnProgressComplete(int weight);
    void OnHeadPoison(float progress, int timeLeft);

    StateMachine<GameLoopState> _states;
    HeadView* _headView = nullptr;  // injected scene component; lives as long as the scene
    engine::Ref<ProgressWidget> _progress;
    engine::Ref<PoisonWidget> _poison;
};

}  // namespace chowline
