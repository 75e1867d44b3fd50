/*
 * Runs the timed tapping phase that turns the head's weight into the level's score. Enter clears
 * food and belt, then OnEnterState resets score and display, subscribes to the tap input's three
 * events and starts the timer that leads to CompleteState. Update drives the input and turns the
 * arrow, while the event handlers write the score, count taps and store the meter value the arrow
 * follows. Construct has to run first, because the accessors throw std::logic_error for a missing
 * collaborator. OnExitState drops the subscriptions and zeroes the counters for the next visit.
 */
#include "game/states/MultiplierState.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/core/MathUtil.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/app/GameResult.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerMultiplyInput.h"
#include "game/states/CompleteState.h"
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"

namespace chowline {

namespace {

// Being [[noreturn]] lets the accessors below end in this call without a return statement.
[[noreturn]] void ThrowMissing(const MultiplierState& state, const std::string& what) {
    throw std::logic_error("MultiplierState on '" + state.gameObject().name() + "': " + what);
}

// weight x multiplier in single precision, rounded half to even. A figure too large for the score
// (an infinite rate from two taps at one clock reading) gives the largest score instead of an
// undefined conversion.
std::int32_t ScoreOf(int weight, float multiplier) {
    const float product = static_cast<float>(weight) * multiplier;
    // The bound is 2^31, the first float above the int32 range. The test is negated so that NaN,
    // which fails every comparison, also takes this branch instead of reaching the conversion. In
    // range, 5 x 2.5 = 12.5 gives 12 and 3 x 2.5 = 7.5 gives 8.
    if (!(product < 2147483648.f)) return std::numeric_limits<std::int32_t>::max();
    return engine::math::RoundHalfEven(product);
}

template <class T>
T& Require(const engine::Ref<T>& ref, const MultiplierState& state) {
    if (T* target = ref.Get()) return *target;
    ThrowMissing(state, "was not injected");
}

}  // namespace

MultiplierState::MultiplierState()
    : _displayTime(7.f), _targetCPS(120), _smoothSpeed(5.f), textAlfaTimeTransition(0.3f) {}

void MultiplierState::Construct(Game& game, CameraController& cameraController,
                                ConveyorController& conveyorController, HeadView& head,
                                GameResult& gameResult, PlayerMultiplyInput& input) {
    _game = &game;
    _cameraController = cameraController;
    _conveyorController = conveyorController;
    _head = head;
    _gameResult = &gameResult;
    _input = input;
}

void MultiplierState::SetDisplayTime(float seconds) {
    // NaN < 0 is false, so the sign test alone would let NaN through.
    if (!std::isfinite(seconds) || seconds < 0.f)
        throw std::invalid_argument(
            "MultiplierState: _displayTime must be a finite number of seconds >= 0, got " +
            std::to_string(seconds));
    // Read when OnEnterState builds the timer, so a change during the phase counts from the next
    // entry.
    _displayTime = seconds;
}

void MultiplierState::SetTargetCPS(std::int32_t target) {
    if (target < 1)
        throw std::invalid_argument("MultiplierState: _targetCPS must be at least 1, got " +
                                    std::to_string(target));
    _targetCPS = target;
}

void MultiplierState::SetSmoothSpeed(float speed) {
    if (!std::isfinite(speed) || speed < 0.f)
        throw std::invalid_argument("MultiplierState: _smoothSpeed must be finite and >= 0, got " +
                                    std::to_string(speed));
    _smoothSpeed = speed;
}

Game& MultiplierState::Session() const {
    if (!_game) ThrowMissing(*this, "was not injected");
    return *_game;
}
HeadView& MultiplierState::Head() const {
    return Require(_head, *this);
}
GameResult& MultiplierState::Result() const {
    if (!_gameResult) ThrowMissing(*this, "was not injected");
    return *_gameResult;
}
PlayerMultiplyInput& MultiplierState::Input() const {
    return Require(_input, *this);
}
engine::ui::Label& MultiplierState::Field(const engine::Ref<engine::ui::Label>& label,
                                          const char* name) const {
    if (engine::ui::Label* target = label.Get()) return *target;
    ThrowMissing(*this, std::string(name) + " is not set");
}
engine::Transform& MultiplierState::Arrow() const {
    if (engine::Transform* arrow = arrowParent.Get()) return *arrow;
    ThrowMissing(*this, "arrowParent is not set");
}

// Meter 0 gives 86, meter 5 gives -(90 - 86) = -4, and from meter 10 on (180 - 86 = 94, clamped)
// the arrow rests at -86.
int MultiplierState::TargetAngle(int meter) {
    return -std::clamp(18 * meter - 86, -86, 86);
}

void MultiplierState::Enter() {
    Session().ReleaseSpawn();
    Require(_conveyorController, *this).HideOut();
    // Called last, so the food and the belt are dealt with before the slide-in starts.
    GameLoopState::Enter();
}

void MultiplierState::OnEnterState() {
    // Everything this entry needs, checked before any of it is done.
    GameResult& result = Result();
    engine::ui::Label& field = Field(_cpsField, "_cpsField");
    engine::Transform& arrow = Arrow();
    PlayerMultiplyInput& input = Input();
    CameraController& camera = Require(_cameraController, *this);
    HeadView& head = Head();

    result.Score = 0;
    field.SetText("0 taps");
    // Slightly past the 86 degrees of meter 0, so the arrow eases from 90 to 86 even before a tap.
    arrow.SetEulerAngles({0.f, 0.f, 90.f});

    UnsubscribeInput();  // never two sets of handlers, whatever the order of slide ends
    auto self = engine::Ref<MultiplierState>(this);
    _clickToken = input.Click.Subscribe([self](float multiplier) {
        if (MultiplierState* s = self.Get()) s->OnPlayerGainMultiplier(multiplier);
    });
    _clickMeterToken = input.ClickMeter.Subscribe([self](float meter) {
        if (MultiplierState* s = self.Get()) s->OnPlayerClicking(meter);
    });
    _meterChangedToken = input.MeterChanged.Subscribe([self](int meter) {
        if (MultiplierState* s = self.Get()) s->MeterChanged(meter);
    });

    input.Initialize(_targetCPS);
    camera.CloseUp();
    head.ToCenter();
    head.OnEnterMultiplierState();
    // The phase ends with this visit: a display time left over from a visit that was left (a pause
    // and END LEVEL in the slide-out of play) must not cut a later level short.
    engine::tween::Sequence::Create()
        .AppendInterval(_displayTime)
        .OnComplete([self, visit = EnteringVisit()] {
            // No handle to the sequence is kept, so leaving the phase does not stop it; this check
            // makes a late timer do nothing.
            if (MultiplierState* s = self.Get(); s && s->IsVisitCurrent(visit)) s->Execute<CompleteState>();
        });
    // Origin of the prompt's pulse in TwistTextAlpha; the phase's own length is kept by the
    // sequence above.
    startTime = engine::Time::time();
}

void MultiplierState::OnExitState() {
    Head().OnExitMultiplierState();
    UnsubscribeInput();
    // OnEnterState resets the label's text but not this count, so without the reset the next
    // visit's first tap would continue the old total.
    _clicksAmount = 0;
    _meter = 0;
}

void MultiplierState::UnsubscribeInput() {
    if (PlayerMultiplyInput* input = _input.Get()) {
        input->Click.Unsubscribe(_clickToken);
        input->ClickMeter.Unsubscribe(_clickMeterToken);
        input->MeterChanged.Unsubscribe(_meterChangedToken);
    }
    // Zeroed even when the input object is gone, so no old token is left for a later call.
    _clickToken = _clickMeterToken = _meterChangedToken = 0;
}

void MultiplierState::OnPlayerClicking(float meter) {
    ++_clicksAmount;
    Field(_cpsField, "_cpsField").SetText(fmt::format("{0} taps", _clicksAmount));
    Head().DoMultiplierAnimation(meter);
}

// Replaces the score rather than adding to it: weight 40 at 2.5 gives 100, and a following 3 gives
// 120, not 220.
void MultiplierState::OnPlayerGainMultiplier(float multiplier) {
    Result().Score = ScoreOf(Head().Weight(), multiplier);
}

void MultiplierState::MeterChanged(int meter) {
    _meter = meter;
}

void MultiplierState::Update() {
    // Runs before the target is computed, so a MeterChanged raised inside it moves the arrow in
    // the same frame.
    Input().OnUpdate();
    engine::Transform& arrow = Arrow();
    const glm::quat target =
        engine::Transform::EulerToQuat({0.f, 0.f, static_cast<float>(TargetAngle(_meter))});
    // Share of the remaining turn made this frame: speed 5 at 0.02 s gives 0.1. From 0.2 s up the
    // clamp holds it at 1, so a long frame lands on the target without overshooting; speed 0
    // leaves the arrow still.
    const float factor = engine::math::Clamp01(_smoothSpeed * engine::Time::deltaTime());
    arrow.SetRotation(engine::portable::Slerp(arrow.rotation(), target, factor));
}

void MultiplierState::TwistTextAlpha() {
    engine::ui::Label& text = Field(_tapFastText, "_tapFastText");
    const float now = engine::Time::time();
    // Restarting the period before t is computed keeps t below 1.
    if (now - startTime >= textAlfaTimeTransition) startTime = now;
    const float t = (now - startTime) / textAlfaTimeTransition;
    const float alpha = text.alpha() >= 0.99f ? engine::math::SmoothStep(0.5f, 1.f, t)
                                              : engine::math::SmoothStep(1.f, 0.5f, t);
    text.SetAlpha(alpha);
}

}  // namespace chowline
