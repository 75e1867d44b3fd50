#include "game/states/PlayState.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "game/app/AppExtensions.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerInput.h"
#include "game/world/ConveyorController.h"
#include "game/world/Game.h"

namespace chowline {

namespace {
[[noreturn]] void ThrowNotInjected(const PlayState& state) {
    throw std::logic_error("PlayState on '" + state.gameObject().name() + "' was not injected");
}
}  // namespace

PlayState::PlayState() : _displayDelay(3.f) {}

void PlayState::Construct(PlayerInput& input, Game& game, HeadView& headView, ConveyorController& conveyor) {
    _input = input;
    _game = &game;
    _headView = headView;
    _conveyor = conveyor;
    // Gives drags a base before any hold has been heard, so the head should already stand in its
    // starting place when this runs.
    _headPosition = headView.transform().position();
}

void PlayState::SetDisplayDelay(float seconds) {
    if (!std::isfinite(seconds) || seconds < 0.f)
        throw std::invalid_argument("PlayState: _displayDelay must be a finite number of seconds >= 0, got " +
                                    std::to_string(seconds));
    _displayDelay = seconds;
}

PlayerInput& PlayState::Input() const {
    if (PlayerInput* input = _input.Get()) return *input;
    ThrowNotInjected(*this);
}
Game& PlayState::Session() const {
    if (_game) return *_game;
    ThrowNotInjected(*this);
}
HeadView& PlayState::Head() const {
    if (HeadView* head = _headView.Get()) return *head;
    ThrowNotInjected(*this);
}
ConveyorController& PlayState::Conveyor() const {
    if (ConveyorController* conveyor = _conveyor.Get()) return *conveyor;
    ThrowNotInjected(*this);
}

// Input goes first so that the spawner, session and belt work with the head where this frame's
// drag has put it.
void PlayState::Update() {
    Input().OnUpdate();
    Game& game = Session();
    game.OnSpawn();
    game.OnUpdate();
    Conveyor().OnUpdate();
}

void PlayState::OnEnterState() {
    // The input and the label are checked before anything is subscribed, so a throw here leaves
    // the existing handlers as they were.
    PlayerInput& input = Input();
    engine::ui::Label* label = _levelIndicator.Get();
    if (!label)
        throw std::logic_error("PlayState on '" + gameObject().name() + "': _levelIndicator is not set");

    UnsubscribeInput();  // never two sets of handlers, whatever the order of slide ends
    auto self = engine::Ref<PlayState>(this);
    _positionToken = input.PositionChange.Subscribe([self](glm::vec3 offset) {
        if (PlayState* s = self.Get()) s->OnPositionChanged(offset);
    });
    _holdToken = input.HoldStart.Subscribe([self] {
        if (PlayState* s = self.Get()) s->OnStartHolding();
    });

    // A hold that began while play was not listening (during the slide-in, a pause, the bonus
    // phase) steers from the head's place now, not from where an earlier hold began; a hold heard
    // before a pause goes on from where it began.
    if (input.HoldCount() != _heardHold) _headPosition = Head().transform().position();

    // FakeLevel counts from 0, so a value of 4 is shown as 5.
    label->SetText("Level\n" + std::to_string(Session().FakeLevel() + 1));

    engine::GameObject* panel = _startupPanel.Get();
    // Once the panel has been hidden, later entries find it inactive and schedule nothing.
    if (panel && panel->activeSelf()) {
        _clip = engine::tween::Sequence::Create().AppendInterval(_displayDelay).OnComplete([self] {
            if (PlayState* s = self.Get()) s->HideStartupPanel();
        });
    }
}

void PlayState::OnExitState() {
    UnsubscribeInput();
}

// Goes through the reference directly, so leaving after the input was destroyed does not throw;
// the tokens are cleared either way.
void PlayState::UnsubscribeInput() {
    if (PlayerInput* input = _input.Get()) {
        input->PositionChange.Unsubscribe(_positionToken);
        input->HoldStart.Unsubscribe(_holdToken);
    }
    _positionToken = 0;
    _holdToken = 0;
}

// Position and count are recorded together, since OnEnterState uses the count to judge whether the
// position is still valid.
void PlayState::OnStartHolding() {
    _headPosition = Head().transform().position();
    _heardHold = Input().HoldCount();
}

void PlayState::OnPositionChanged(glm::vec3 offset) {
    const float wanted = _headPosition.x + offset.x;
    const float x = std::clamp(wanted, -1.f, 1.f);
    // Held past the edge of its reach, the head stays at the edge and the drag's anchor moves with
    // the finger, so that turning back moves the head at once; inside the reach the head follows
    // the finger one to one.
    _headPosition.x += x - wanted;
    Head().transform().SetPosition({x, _headPosition.y, _headPosition.z});
}

void PlayState::HideStartupPanel() {
    if (engine::GameObject* panel = _startupPanel.Get()) AppExtensions::Disable(*panel);
}

}  // namespace chowline
