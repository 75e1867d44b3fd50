#include "game/states/GameLoopState.h"

#include "engine/core/Engine.h"
#include "engine/tween/Tweens.h"
#include "game/app/AppExtensions.h"

namespace chowline {

namespace {
float ScreenWidth() { return static_cast<float>(engine::Engine::Get().platform().ScreenSize().x); }
}  // namespace

GameLoopState::~GameLoopState() = default;

void GameLoopState::Create(IStateExecutable<GameLoopState>& controller) {
    _controller = &controller;
    AppExtensions::Disable(*this);
}

void GameLoopState::Enter() {
    EnterTransition([self = engine::Ref<GameLoopState>(this)] {
        if (auto* s = self.Get()) s->OnEnterState();
    });
}

void GameLoopState::Exit() {
    ExitTransition([self = engine::Ref<GameLoopState>(this)] {
        if (auto* s = self.Get()) s->OnExitState();
    });
}

void GameLoopState::EnterTransition(std::function<void()> completeTransition) {
    namespace tw = engine::tween;
    // Both moves act on the same coordinate; the later one writes last and ends the panel at 0.
    tw::LocalMoveX(transform(), 2.f * ScreenWidth(), 0.05f);
    AppExtensions::Enable(*this);
    tw::LocalMoveX(transform(), 0.f, TransitionTime).OnComplete([complete = std::move(completeTransition)] {
        if (complete) complete();
    });
}

void GameLoopState::ExitTransition(std::function<void()> completeTransition) {
    namespace tw = engine::tween;
    tw::LocalMoveX(transform(), -2.f * ScreenWidth(), TransitionTime)
        .OnComplete([self = engine::Ref<GameLoopState>(this), complete = std::move(completeTransition)] {
            if (auto* s = self.Get()) AppExtensions::Disable(*s);
            if (complete) complete();
        });
}

}  // namespace chowline
