#pragma once
// The conveyor belt. It looks as if it runs by scrolling the "_MainTex" offset of its renderer's
// shared material (every renderer sharing that material shows the scroll), faster at stage-ups; it
// goes back to its place when a level starts and drops out of view for the bonus phase.
//
// Driven by the game-loop states and the game session: OnUpdate once per frame during play.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "engine/render/MeshRenderer.h"
#include "game/settings/LevelSettings.h"

namespace engine {
class Material;
class MeshRenderer;
}  // namespace engine

namespace chowline {

class ConveyorController : public engine::Component, public engine::di::Injectable {
public:
    CHOWLINE_INJECT(engine::di::Injectable, &ConveyorController::Construct)

    // Scroll factor at the start of every level, and what each stage-up takes off it.
    static constexpr float SpeedOffset = 0.22f;
    static constexpr float SpeedOffsetDecrement = 0.002f;

    // Authored: the belt's renderer, whose shared material is scrolled.
    void SetRenderer(engine::MeshRenderer& renderer) { _renderer = &renderer; }

    // Stores the level array (it must outlive the component) and takes level 0's movement speed.
    void Construct(const LevelSettingsArray& settings);
    // Records the belt's start position and the initial scroll factor.
    void Start() override;

    // Setting it restores the level's speed and the initial scroll factor, undoing every stage-up
    // (std::out_of_range outside the level array).
    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int level);

    // The scroll factor loses SpeedOffsetDecrement per call (it accumulates within a level); the
    // speed becomes the level's speed raised by stage / 10 (it does not).
    void SpeedUpConveyor(int stage);
    // One frame of scrolling: the offset's v runs at factor x speed repeats per second, downwards.
    void OnUpdate();
    // Level start: offset back to (0, 0) and a 0.25 s move back to the start position.
    void Startup();
    // Bonus phase: offset back to (0, 0), then a half-unit dip and a drop to 5 units below.
    void HideOut();

    float CurrentSpeedOffset() const { return _currentSpeedOffset; }
    float CurrentMovementSpeed() const { return _currentMovementSpeed; }

private:
    engine::Material& BeltMaterial() const;
    const LevelSettingsArray& Settings() const;
    void RecordStart();

    engine::Ref<engine::MeshRenderer> _renderer;
    float _currentSpeedOffset = 0.f;
    int _currentLevel = 0;
    float _currentMovementSpeed = 0.f;
    glm::vec3 _startPosition{0.f};
    const LevelSettingsArray* _settings = nullptr;
    bool _startRecorded = false;
};

}  // namespace chowline
