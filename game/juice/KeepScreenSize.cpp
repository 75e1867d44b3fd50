/*
 * Each frame sets the object's uniform local scale from its distance to the main camera, times a
 * sine pulse; without a main camera the scale stays as it was.
 */
#include "game/juice/KeepScreenSize.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace chowline {

float KeepScreenSize::ScaleAt(float distance, float near, float maxScale) {
    if (!(near > 0.f)) return 1.f;
    // At a near distance of 12 and a maximum of 3, distance 24 gives 2 and 60 gives 3. The inner
    // max keeps clamp's upper bound from falling below 1.
    return std::clamp(distance / near, 1.f, std::max(1.f, maxScale));
}

void KeepScreenSize::Update() {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    engine::Transform& t = transform();
    const float distance = glm::length(t.position() - camera->transform().position());
    const float beat = 1.f + pulse * engine::portable::Sin(pulseRate * engine::Time::time());
    t.SetLocalScale(glm::vec3(ScaleAt(distance, nearDistance, maxScale) * beat));
}

}  // namespace chowline
