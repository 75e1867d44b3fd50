#pragma once
// The tap-fast bonus phase at the end of every level. Entering it releases the food still in play
// and drops the belt out of view; once its slide-in has finished the camera closes up on the
// centred head and the tap meter runs for `_displayTime` seconds. Every tap counts on the label
// and speeds up the chewing, the arrow swings with the meter, and every new best rate figure sets
// the level's result to the head's weight times that figure. Then the completion state follows,
// unless the phase was left (paused, ended) or entered again before its display time was over.
//
//   bonus.SetCpsField(tapsLabel);        // "0 taps", then "{0} taps"
//   bonus.SetTapFastText(promptLabel);   // pulsed only by TwistTextAlpha
//   bonus.SetArrowParent(arrowPivot);    // turned about z towards the meter's angle
//   bonus.SetDisplayTime(7.f); bonus.SetTargetCPS(120); bonus.SetSmoothSpeed(5.f);
#include <cstdint>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Label.h"
#include "game/app/GameResult.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerMultiplyInput.h"
#include "game/states/GameLoopState.h"
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"

namespace chowline {

class MultiplierState : public GameLoopState {
public:
    MultiplierState();

    CHOWLINE_INJECT(GameLoopState, &MultiplierState::Construct)
    void Construct(Game& game, CameraController& cameraController, ConveyorController& conveyorController,
                   HeadView& head, GameResult& gameResult, PlayerMultiplyInput& input);

    // --- authored ---
    // Required: the tap count label and the tap-fast prompt.
    void SetCpsField(engine::Ref<engine::ui::Label> label) { _cpsField = label; }
    void SetTapFastText(engine::Ref<engine::ui::Label> label) { _tapFastText = label; }
    // Seconds of the phase from the end of the slide-in; 7 by default. std::invalid_argument for a
    // negative or not finite value.
    void SetDisplayTime(float seconds);
    // Taps per second the meter's figure is measured against; 120 by default, at least 1.
    void SetTargetCPS(std::int32_t target);
    // The arrow's smoothing rate per second; 5 by default, finite and >= 0.
    void SetSmoothSpeed(float speed);
    // Required: the arrow's pivot.
    void SetArrowParent(engine::Ref<engine::Transform> arrow) { arrowParent = arrow; }

    float DisplayTime() const { return _displayTime; }
    std::int32_t TargetCPS() const { return _targetCPS; }
    float SmoothSpeed() const { return _smoothSpeed; }

    // Releases the food and hides the belt, then the common slide-in.
    void Enter() override;

    // Each frame while the panel is shown: the tap meter's frame, then the arrow eased towards
    // the meter's angle.
    void Update() override;

    // The prompt's alpha pulse: a smooth step between 1 and 0.5 over each 0.3 s period.
    // std::logic_error when `_tapFastText` is not set.
    void TwistTextAlpha();

    // The arrow's angle about z, in degrees, for a whole meter value: -clamp(18 m - 86, -86, 86).
    static int TargetAngle(int meter);

protected:
    // Score 0, "0 taps", arrow at 90, tap handlers on, meter initialised, camera close-up, head
    // centred for the bonus phase, the phase's timer started.
    void OnEnterState() override;
    // Head out of the bonus phase, tap handlers off, counts back to 0.
    void OnExitState() override;

private:
    void OnPlayerGainMultiplier(float multiplier);
    void OnPlayerClicking(float meter);
    void MeterChanged(int meter);
    void UnsubscribeInput();

    // Injected collaborators and authored fields; std::logic_error naming what is missing.
    Game& Session() const;
    HeadView& Head() const;
    GameResult& Result() const;
    PlayerMultiplyInput& Input() const;
    engine::ui::Label& Field(const engine::Ref<engine::ui::Label>& label, const char* name) const;
    engine::Transform& Arrow() const;

    engine::Ref<engine::ui::Label> _cpsField;
    engine::Ref<engine::ui::Label> _tapFastText;
    float _displayTime;
    std::int32_t _targetCPS;
    float _smoothSpeed;
    engine::Ref<CameraController> _cameraController;
    engine::Ref<ConveyorController> _conveyorController;
    engine::Ref<PlayerMultiplyInput> _input;
    GameResult* _gameResult = nullptr;  // shared by the container for the life of the scene
    engine::Ref<HeadView> _head;
    Game* _game = nullptr;  // shared by the container for the life of the scene
    std::int32_t _clicksAmount = 0;
    std::int32_t _meter = 0;
    float textAlfaTimeTransition;
    float startTime = 0.f;
    engine::Ref<engine::Transform> arrowParent;

    // This state's own subscriptions on the tap meter, so leaving removes exactly these.
    engine::EventToken _clickToken = 0;
    engine::EventToken _clickMeterToken = 0;
    engine::EventToken _meterChangedToken = 0;
};

}  // namespace chowline
