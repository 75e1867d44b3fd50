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

    // Inside OnEnterState / OnExitState: true when the slide that has just ended belongs to an
    // earlier visit, because the state was left and entered again before that slide was over (a
    // quick return within 0.25 s). The slide-out of such a visit leaves the panel shown: it is the
    // newer visit's panel now.
    bool IsStaleTransition() const { return _hookVisit != 0 && _hookVisit != _visit; }
    // Inside OnEnterState: the visit whose slide-in has just ended. Work scheduled for later (a
    // display time) asks IsVisitCurrent with it, so that it ends when the state is left or
    // entered again meanwhile.
    unsigned EnteringVisit() const { return _hookVisit; }
    // True while `visit` is the state's current visit: entered and not left since.
    bool IsVisitCurrent(unsigned visit) const { return visit != 0 && visit == _visit && !_left; }

private:
    void EnterTransition(std::function<void()> completeTransition);
    void ExitTransition(std::function<void()> completeTransition);
    // Runs `hook` as the end of a slide of visit `visit`.
    void CompleteSlide(unsigned visit, void (GameLoopState::*hook)());

    IStateExecutable<GameLoopState>* _controller = nullptr;  // the game screen's machine; outlives the panels
    unsigned _visit = 0;      // Enter calls so far; the current (or last) visit
    unsigned _hookVisit = 0;  // the visit whose slide completion is running; 0 outside one
    bool _left = false;       // Exit called since the last Enter
};

}  // namespace chowline
