#pragma once
// An authored camera pose: world position, world orientation as Euler angles in degrees (z, then
// x, then y) and a field of view that no move applies.
#include <glm/glm.hpp>

namespace chowline {

struct CameraPreset {
    glm::vec3 Position{0.f};
    glm::vec3 Rotation{0.f};
    float FieldOfView = 60.f;

    bool operator==(const CameraPreset&) const = default;
};

}  // namespace chowline
