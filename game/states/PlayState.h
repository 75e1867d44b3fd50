#pragma once
// The level being played: drives the whole playing field frame by frame (input, spawner, food and
// poison countdown, belt), steers the head sideways with the player's drag, shows the level number
// and hides the start-up hint a few seconds after play first begins.
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerInput.h"
#include "engine/ui/Label.h"
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "game/states/GameLoopState.h"


namespace chowline {


class PlayState : public GameLoopState {
public:
    CHOWLINE_INJECT(ScreenLayout, &PlayState::Construct)

    // --- authored ---
    void SetDisplayDelay(float seconds) { _displayDelay = seconds; }
    void SetLevelIndicator(engine::Ref<engine::ui::Label> label) { _levelIndicator = label; }
    void SetStartupPanel(engine::GameObject& panel) { _startupPanel = panel; }

    // Forwards the frame to the playing field while the panel is shown (slides included).
    void Update() override;

protected:
    void OnEnterState() override;
    void OnExitState() override;

private:
    void Construct(PlayerInput& input, Game& game, HeadView& headView, ConveyorController& conveyor);
    void OnStartHolding();
    void OnPositionChanged(glm::vec3 offset);
    void HideStartupPanel();

    PlayerInput* _input = nullptr;  // scene components and shared objects that outlive the panel
    Game* _game = nullptr;
    HeadView* _headView = nullptr;
    ConveyorController* _conveyor = nullptr;
    glm::vec3 _headPosition{0.f};
    engine::tween::Sequence _clip;
    float _displayDelay = 3.f;
    engine::Ref<engine::ui::Label> _levelIndicator;
    engine::Ref<engine::GameObject> _startupPanel;
    engine::EventToken _positionToken = 0, _holdToken = 0;
};

}  // namespace chowline
