#pragma once
// The base of the six in-game states. Each is a panel of the game screen that slides in from the
// right when entered and out to the left when left, and does its own work only when its slide has
// finished (OnEnterState / OnExitState, 0.25 s after the request).
#include "game/app/IState.h"
#include "game/app/IStateExecutable.h"
#include "game/ui/ScreenLayout.h"

namespace chowline {

class GameLoopState : public ScreenLayout, public IState {
public:
    ~GameLoopState() override = 0;

    // Stores the game screen's state machine and hides the panel.
    void Create(IStateExecutable<GameLoopState>& controller);

    // The slide-in, then OnEnterState.
    void Enter() override;
    // The slide-out, then OnExitState.
    void Exit() override;

    // Seconds each slide lasts.
    static constexpr float TransitionTime = 0.25f;

protected:
    // Asks the machine for the registered state of type T; an unregistered type is ignored.
    template <class T>
    void Execute() {
        if (_controller) _controller->template Execute<T>();
    }

    virtual void OnEnterState() = 0;
    virtual void OnExitState() {}

private:
    void EnterTransition(std::function<void()> completeTransition);
    void ExitTransition(std::function<void()> completeTransition);

    IStateExecutable<GameLoopState>* _controller = nullptr;  // the game screen's machine; outlives the panels
};

}  // namespace chowline
