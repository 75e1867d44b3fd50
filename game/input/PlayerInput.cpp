/*
 * Turns the pointer's state into a press, drag offsets and a release, all measured on one world
 * plane. Start has to run before OnUpdate, since it takes the camera and sets up the plane. OnHold
 * then stores the reference point for the offsets that follow.
 */
#include "game/input/PlayerInput.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace chowline {

PlayerInput::PlayerInput() {
    PositionChange.Subscribe([](glm::vec3) {});
    HoldStart.Subscribe([] {});
    HoldEnd.Subscribe([] {});
}

void PlayerInput::Start() {
    _camera = engine::Camera::main();
    _surface = engine::Plane(glm::vec3(0.f, 0.f, 1.f), 0.f);
}

void PlayerInput::OnUpdate() {
    const glm::vec3 position = GetPosition();
    const engine::PointerState& pointer = engine::Engine::Get().platform().Pointer();
    if (pointer.down) OnHold(position);
    // On the press frame the offset is zero, because OnHold has just stored this position. A
    // button already down when updates begin reports nothing, as no press has set _hold.
    if (_hold && pointer.held) PositionChange.Invoke(position - _startHold);
    if (pointer.up) OnRelease();
}

void PlayerInput::OnHold(glm::vec3 position) {
    _hold = true;
    _startHold = position;
    // Counted before the event, so a HoldStart listener reads the number of its own press.
    ++_holdCount;
    HoldStart.Invoke();
}

void PlayerInput::OnRelease() {
    _hold = false;
    HoldEnd.Invoke();
}

glm::vec3 PlayerInput::GetPosition() const {
    const engine::Camera* camera = _camera.Get();
    if (!camera)
        throw std::logic_error("PlayerInput on '" + gameObject().name() +
                               "' has no camera: it has not started or the scene has no main camera");
    const engine::Ray ray = camera->ScreenPointToRay(engine::Engine::Get().platform().Pointer().position);
    float enter = 0.f;
    if (_surface.Raycast(ray, enter)) return ray.GetPoint(enter);
    return glm::vec3(0.f);
}

}  // namespace chowline
