#pragma once
// The tap-fast bonus phase after the target weight is reached: for a fixed display time every tap
// updates the tap counter and makes the head chew faster, an arrow swings with the tap meter, and
// every improvement of the tap rate sets the level's result to the head's weight times that rate.
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"
#include "game/app/GameResult.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerMultiplyInput.h"
#include "engine/ui/Label.h"
#include "engine/core/Event.h"
#include "game/states/GameLoopState.h"


namespace chowline {


class MultiplierState : public GameLoopState {
public:
    CHOWLINE_INJECT(ScreenLayout, &MultiplierState::Construct)

    // --- authored ---
    void SetCpsField(engine::Ref<engine::ui::Label> label) { _cpsField = label; }
    void SetTapFastText(engine::Ref<engine::ui::Label> label) { _tapFastText = label; }
    void SetDisplayTime(float seconds) { _displayTime = seconds; }
    void SetTargetCPS(int target) { _targetCPS = target; }
    void SetSmoothSpeed(float rate) { _smoothSpeed = rate; }
    void SetArrowParent(engine::Transform& pivot) { arrowParent = pivot; }

    void Enter() override;
    // The per-frame step while the panel is shown: the tap meter and the arrow.
    void Update() override;
    // The tap prompt's alpha pulse.
    void TwistTextAlpha();

    // The arrow's target angle for a whole meter value: -clamp(18 * meter - 86, -86, 86) degrees.
    static float ArrowAngle(int meter);

protected:
    void OnEnterState() override;
    void OnExitState() override;

private:
    void Construct(Game& game, CameraController& cameraController, ConveyorController& conveyorController,
                   HeadView& head, GameResult& gameResult, PlayerMultiplyInput& input);
    void OnPlayerGainMultiplier(float multiplier);
    void OnPlayerClicking(float meter);
    void MeterChanged(int meter);
    void Unsubscribe();

    engine::Ref<engine::ui::Label> _cpsField;
    engine::Ref<engine::ui::Label> _tapFastText;
    float _displayTime = 7.f;
    int _targetCPS = 120;
    float _smoothSpeed = 5.f;
    CameraController* _cameraController = nullptr;  // shared objects and scene components
    ConveyorController* _conveyorController = nullptr;
    PlayerMultiplyInput* _input = nullptr;
    GameResult* _gameResult = nullptr;
    HeadView* _head = nullptr;
    Game* _game = nullptr;
    int _clicksAmount = 0;
    int _meter = 0;
    float textAlfaTimeTransition = 0.3f;
    float startTime = 0.f;
    engine::Ref<engine::Transform> arrowParent;
    engine::EventToken _clickToken = 0, _meterToken = 0, _changedToken = 0;
};

}  // namespace chowline
