#pragma once
// The in-game state in which a level is played. While its panel is shown (from the start of its
// slide-in to the end of its slide-out) its Update drives the whole playing field: drag input,
// spawner, food and poison countdown, belt. Nothing else drives them, so every other state freezes
// the field. The player's drag steers the head sideways within x -1..1; the level number is shown
// on entry, and the start-up hint panel hides `_displayDelay` seconds after play first begins.
//
//   play.SetDisplayDelay(3.f);                 // authored by the content builder
//   play.SetLevelIndicator(levelLabel);        // reads "Level\n1" in the first level
//   play.SetStartupPanel(hintPanel);           // hidden once, never shown again
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Label.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerInput.h"
#include "game/states/GameLoopState.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"

namespace chowline {

class PlayState : public GameLoopState {
public:
    PlayState();

    CHOWLINE_INJECT(GameLoopState, &PlayState::Construct)
    void Construct(PlayerInput& input, Game& game, HeadView& headView, ConveyorController& conveyor);

    // --- authored ---
    // Seconds the start-up panel stays after play begins; 3 by default. std::invalid_argument for
    // a negative or not finite value.
    void SetDisplayDelay(float seconds);
    float DisplayDelay() const { return _displayDelay; }
    // Required: the label showing the level number.
    void SetLevelIndicator(engine::Ref<engine::ui::Label> label) { _levelIndicator = label; }
    // The start-up hint panel; without one nothing is scheduled.
    void SetStartupPanel(engine::Ref<engine::GameObject> panel) { _startupPanel = panel; }

    // One frame of play, in this order: drag input, spawner tick, session update (food, poison
    // countdown), belt scroll.
    void Update() override;

protected:
    // Drag handlers subscribed, level label set, and the start-up panel's hide scheduled if it is
    // shown. std::logic_error when the state was not injected or the label is not set.
    void OnEnterState() override;
    // Drag handlers unsubscribed; a scheduled hide still happens.
    void OnExitState() override;

private:
    void OnStartHolding();
    void OnPositionChanged(glm::vec3 offset);
    void HideStartupPanel();
    void UnsubscribeInput();

    // Injected scene components and the shared session; std::logic_error when not injected.
    PlayerInput& Input() const;
    Game& Session() const;
    HeadView& Head() const;
    ConveyorController& Conveyor() const;

    engine::Ref<PlayerInput> _input;
    Game* _game = nullptr;  // shared by the container for the life of the scene
    engine::Ref<HeadView> _headView;
    engine::Ref<ConveyorController> _conveyor;

    // The drag's anchor: the head's world position when the current hold began, moved with the finger
    // while it is held past the edge of the reach.
    glm::vec3 _headPosition{0.f};
    unsigned _heardHold = 0;  // the input's hold count at the last hold this state heard begin
    engine::tween::Sequence _clip;

    float _displayDelay;
    engine::Ref<engine::ui::Label> _levelIndicator;
    engine::Ref<engine::GameObject> _startupPanel;

    // This state's own subscriptions on the input, so leaving removes exactly these.
    engine::EventToken _positionToken = 0;
    engine::EventToken _holdToken = 0;
};

}  // namespace chowline
