#include "game/states/PlayState.h"

#include <algorithm>
#include <string>

#include "engine/tween/Tweens.h"
#include "engine/ui/Label.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerInput.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"

namespace chowline {

void PlayState::Construct(PlayerInput& input, Game& game, HeadView& headView, ConveyorController& conveyor) {
    _input = &input;
    _game = &game;
    _headView = &headView;
    _conveyor = &conveyor;
}

void PlayState::OnEnterState() {
    // A hold that began before play (during the slide-in) steers from where the head stands now,
    // never from a stale or unset press position.
    _headPosition = _headView->transform().position();
    _input->PositionChange.Unsubscribe(_positionToken);
    _input->HoldStart.Unsubscribe(_holdToken);
    auto self = engine::Ref<PlayState>(this);
    _positionToken = _input->PositionChange.Subscribe([self](glm::vec3 offset) {
        if (auto* s = self.Get()) s->OnPositionChanged(offset);
    });
    _holdToken = _input->HoldStart.Subscribe([self] {
        if (auto* s = self.Get()) s->OnStartHolding();
    });
    if (auto* label = _levelIndicator.Get()) label->SetText("Level\n" + std::to_string(_game->FakeLevel() + 1));
    if (auto* panel = _startupPanel.Get(); panel && panel->activeSelf()) {
        _clip = engine::tween::Sequence::Create().AppendInterval(_displayDelay).OnComplete([self] {
            if (auto* s = self.Get()) s->HideStartupPanel();
        });
    }
}

void PlayState::OnExitState() {
    _input->PositionChange.Unsubscribe(_positionToken);
    _input->HoldStart.Unsubscribe(_holdToken);
    _positionToken = _holdToken = 0;
}

void PlayState::OnStartHolding() { _headPosition = _headView->transform().position(); }

void PlayState::OnPositionChanged(glm::vec3 offset) {
    float x = std::clamp(_headPosition.x + offset.x, -1.f, 1.f);
    _headView->transform().SetPosition({x, _headPosition.y, _headPosition.z});
}

void PlayState::HideStartupPanel() {
    if (auto* panel = _startupPanel.Get()) panel->SetActive(false);
}

void PlayState::Update() {
    _input->OnUpdate();
    _game->OnSpawn();
    _game->OnUpdate();
    _conveyor->OnUpdate();
}

}  // namespace chowline
