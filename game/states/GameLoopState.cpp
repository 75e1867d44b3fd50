#include "game/states/GameLoopState.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/app/AppExtensions.h"

namespace chowline {

namespace {
float ScreenWidth() {
    return static_cast<float>(engine::Engine::Get().platform().ScreenSize().x);
}
}  // namespace

GameLoopState::~GameLoopState() = default;

void GameLoopState::Create(IStateExecutable<GameLoopState>& controller) {
    _controller = &controller;
    AppExtensions::Disable(*this);
}

void GameLoopState::Enter() {
    const unsigned visit = ++_visit;
    _left = false;
    EnterTransition([self = engine::Ref<GameLoopState>(this), visit] {
        if (auto* s = self.Get()) s->CompleteSlide(visit, &GameLoopState::OnEnterState);
    });
}

void GameLoopState::Exit() {
    const unsigned visit = _visit;
    _left = true;
    ExitTransition([self = engine::Ref<GameLoopState>(this), visit] {
        if (auto* s = self.Get()) s->CompleteSlide(visit, &GameLoopState::OnExitState);
    });
}

void GameLoopState::CompleteSlide(unsigned visit, void (GameLoopState::*hook)()) {
    struct Reset {
        unsigned& hookVisit;
        ~Reset() { hookVisit = 0; }
    } reset{_hookVisit};
    _hookVisit = visit;
    (this->*hook)();
}

void GameLoopState::EnterTransition(std::function<void()> completeTransition) {
    namespace tw = engine::tween;
    // Both moves act on the same coordinate; the later one writes last and ends the panel at 0.
    // The panel shows from the start of the first, off the screen to the right: the moves begin to
    // act in a later tween update, and a frame drawn before that must not show the panel where it
    // stood when it was last left (over the panel it replaces).
    const float start = 2.f * ScreenWidth();
    glm::vec3 at = transform().localPosition();
    transform().SetLocalPosition({start, at.y, at.z});
    tw::LocalMoveX(transform(), start, 0.05f);
    AppExtensions::Enable(*this);
    tw::LocalMoveX(transform(), 0.f, TransitionTime).OnComplete([complete = std::move(completeTransition)] {
        if (complete) complete();
    });
}

void GameLoopState::ExitTransition(std::function<void()> completeTransition) {
    namespace tw = engine::tween;
    tw::LocalMoveX(transform(), -2.f * ScreenWidth(), TransitionTime)
        .OnComplete([self = engine::Ref<GameLoopState>(this), visit = _visit,
                     complete = std::move(completeTransition)] {
            // Entered again while sliding out: the panel is the newer visit's, so it stays shown.
            if (auto* s = self.Get(); s && s->_visit == visit) AppExtensions::Disable(*s);
            if (complete) complete();
        });
}

}  // namespace chowline
