/*
 * Scrolls the belt's texture and moves the belt object in and out of view. Construct has to run
 * before a level is set or sped up, since it supplies the level array. The scroll rate is a factor
 * times a movement speed: a stage-up lowers the first and raises the second, and OnUpdate applies
 * their product. Startup and HideOut rewind the same texture offset before they start their
 * tweens.
 */
#include "game/world/ConveyorController.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"

namespace chowline {

namespace tw = engine::tween;

void ConveyorController::Construct(const LevelSettingsArray& settings) {
    _settings = &settings;
    if (settings.empty()) throw std::runtime_error("ConveyorController: the level array is empty");
    _currentMovementSpeed = settings[static_cast<size_t>(_currentLevel)].MovementSpeed();
}

void ConveyorController::Start() {
    RecordStart();
}

void ConveyorController::RecordStart() {
    // Startup may come first when the belt is shown and started in the same frame; the position
    // is the authored one either way, and it is recorded only once.
    if (_startRecorded) return;
    // HideOut leaves the belt 5 units lower; recording again after it would make that the place
    // Startup returns to.
    _startRecorded = true;
    _startPosition = transform().position();
    _currentSpeedOffset = SpeedOffset;
}

const LevelSettingsArray& ConveyorController::Settings() const {
    if (!_settings)
        throw std::logic_error(
            fmt::format("ConveyorController on '{}': used before it was injected", gameObject().name()));
    return *_settings;
}

void ConveyorController::SetCurrentLevel(int level) {
    const LevelSettingsArray& settings = Settings();
    if (level < 0 || static_cast<size_t>(level) >= settings.size())
        throw std::out_of_range(
            fmt::format("ConveyorController: level index {} is outside the level array (0 to {})", level,
                        settings.size() - 1));
    _currentLevel = level;
    _currentSpeedOffset = SpeedOffset;
    _currentMovementSpeed = settings[static_cast<size_t>(level)].MovementSpeed();
}

void ConveyorController::SpeedUpConveyor(int stage) {
    const float speed = Settings()[static_cast<size_t>(_currentLevel)].MovementSpeed();
    // At level speed 10 the scroll rate goes from 0.22 * 10 = 2.2 to 0.218 * 11 = 2.398 after
    // stage 1, so the raised speed outweighs the smaller factor.
    _currentSpeedOffset = _currentSpeedOffset - SpeedOffsetDecrement;
    _currentMovementSpeed = speed + speed * static_cast<float>(stage) / 10.f;
}

engine::Material& ConveyorController::BeltMaterial() const {
    if (!_renderer)
        throw std::runtime_error(
            fmt::format("ConveyorController on '{}': no belt renderer is set", gameObject().name()));
    return _renderer->sharedMaterial();
}

void ConveyorController::OnUpdate() {
    engine::Material& material = BeltMaterial();
    const glm::vec2 offset = material.GetTextureOffset(engine::Material::MainTex);
    // Scaling by the frame time keeps the rate independent of the frame rate: factor 0.22, speed
    // 10 and a 0.02 s frame lower v by 0.044.
    material.SetTextureOffset(
        engine::Material::MainTex,
        {offset.x, offset.y - engine::Time::deltaTime() * _currentSpeedOffset * _currentMovementSpeed});
}

void ConveyorController::Startup() {
    RecordStart();
    BeltMaterial().SetTextureOffset(engine::Material::MainTex, glm::vec2(0.f));
    tw::Sequence::Create().Append(tw::Move(transform(), _startPosition, 0.25f));
}

void ConveyorController::HideOut() {
    BeltMaterial().SetTextureOffset(engine::Material::MainTex, glm::vec2(0.f));
    // Both heights are fixed now, from the height at this call.
    const float y = transform().position().y;
    // Appended tweens run one after the other: from y = 2 the belt goes to 1.5, then to -3.
    tw::Sequence::Create()
        .Append(tw::MoveY(transform(), y - 0.5f, 0.25f))
        .Append(tw::MoveY(transform(), y - 5.f, 0.25f));
}

}  // namespace chowline
