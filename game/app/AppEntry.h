#pragma once
// The application's entry: when the scene is composed it creates the loading, main-menu and game
// screens and registers them as application states; once composition is complete it executes the
// main menu, which passes straight into the game.
#include "engine/core/Component.h"
#include "engine/di/Container.h"
#include "engine/di/Injectable.h"

namespace chowline {

class ScreenFactory;
class StateController;

class AppEntry : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    using Interfaces = engine::di::Interfaces<engine::di::IInitializable>;
    CHOWLINE_INJECT(engine::di::Injectable, &AppEntry::Construct)

    // The container's start-up call, once, after all injection.
    void Initialize() override;

private:
    void Construct(StateController& controller, ScreenFactory& factory);

    StateController* _stateController = nullptr;  // shared objects owned by the container
    ScreenFactory* _factory = nullptr;
};

}  // namespace chowline
