#include "game/states/MultiplierState.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

#include "engine/core/MathUtil.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "game/app/GameResult.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerMultiplyInput.h"
#include "game/states/CompleteState.h"
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"

namespace chowline {

void MultiplierState::Construct(Game& game, CameraController& cameraController,
                                ConveyorController& conveyorController, HeadView& head, GameResult& gameResult,
                                PlayerMultiplyInput& input) {
    _game = &game;
    _cameraController = &cameraController;
    _conveyorController = &conveyorController;
    _head = &head;
    _gameResult = &gameResult;
    _input = &input;
}

float MultiplierState::ArrowAngle(int meter) { return -static_cast<float>(std::clamp(18 * meter - 86, -86, 86)); }

void MultiplierState::Enter() {
    _game->ReleaseSpawn();
    _conveyorController->HideOut();
    GameLoopState::Enter();
}

void MultiplierState::OnEnterState() {
    _gameResult->Score = 0;
    if (auto* l = _cpsField.Get()) l->SetText("0 taps");
    if (auto* arrow = arrowParent.Get()) arrow->SetLocalEulerAngles({0, 0, 90});
    Unsubscribe();
    auto self = engine::Ref<MultiplierState>(this);
    _clickToken = _input->Click.Subscribe([self](float m) {
        if (auto* s = self.Get()) s->OnPlayerGainMultiplier(m);
    });
    _meterToken = _input->ClickMeter.Subscribe([self](float m) {
        if (auto* s = self.Get()) s->OnPlayerClicking(m);
    });
    _changedToken = _input->MeterChanged.Subscribe([self](int m) {
        if (auto* s = self.Get()) s->MeterChanged(m);
    });
    _input->Initialize(_targetCPS);
    _cameraController->CloseUp();
    _head->ToCenter();
    _head->OnEnterMultiplierState();
    engine::tween::Sequence::Create().AppendInterval(_displayTime).OnComplete([self] {
        if (auto* s = self.Get()) s->Execute<CompleteState>();
    });
    startTime = engine::Time::time();
}

void MultiplierState::OnPlayerClicking(float meter) {
    _clicksAmount += 1;
    if (auto* l = _cpsField.Get()) l->SetText(fmt::format("{} taps", _clicksAmount));
    _head->DoMultiplierAnimation(meter);
}

void MultiplierState::OnPlayerGainMultiplier(float multiplier) {
    float score = static_cast<float>(_head->Weight()) * multiplier;
    _gameResult->Score = engine::math::RoundHalfEven(score);
}

void MultiplierState::MeterChanged(int meter) { _meter = meter; }

void MultiplierState::Update() {
    _input->OnUpdate();
    auto* arrow = arrowParent.Get();
    if (!arrow) return;
    glm::quat target = engine::Transform::EulerToQuat({0, 0, ArrowAngle(_meter)});
    float t = std::clamp(_smoothSpeed * engine::Time::deltaTime(), 0.f, 1.f);
    arrow->SetRotation(glm::slerp(arrow->rotation(), target, t));
}

void MultiplierState::TwistTextAlpha() {
    auto* text = _tapFastText.Get();
    if (!text) return;
    float now = engine::Time::time();
    if (now - startTime >= textAlfaTimeTransition) startTime = now;
    float t = (now - startTime) / textAlfaTimeTransition;
    float a = text->alpha();
    text->SetAlpha(a >= 0.99f ? engine::math::SmoothStep(0.5f, 1.f, t) : engine::math::SmoothStep(1.f, 0.5f, t));
}

void MultiplierState::OnExitState() {
    _head->OnExitMultiplierState();
    Unsubscribe();
    _clicksAmount = 0;
    _meter = 0;
}

void MultiplierState::Unsubscribe() {
    _input->Click.Unsubscribe(_clickToken);
    _input->ClickMeter.Unsubscribe(_meterToken);
    _input->MeterChanged.Unsubscribe(_changedToken);
    _clickToken = _meterToken = _changedToken = 0;
}

}  // namespace chowline
