/*
 * Builds world shapes from local sizes and the Transform, dropping the sign of mirrored scales so
 * radii and extents stay non-negative.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace engine {

WorldShape SphereCollider::GetWorldShape() const {
    const Transform& t = transform();
    glm::vec3 s = glm::abs(t.lossyScale());
    // Radius 0.5 under scale (1, -3, 2) becomes 1.5.
    return WorldSphere{t.TransformPoint(center()), std::abs(_radius) * std::max({s.x, s.y, s.z})};
}

WorldShape BoxCollider::GetWorldShape() const {
    const Transform& t = transform();
    WorldBox box;
    box.center = t.TransformPoint(center());
    box.axes = glm::mat3_cast(t.rotation());
    // Halved after scaling: an edge of 2 scaled by -3 gives 3.
    box.halfExtents = glm::abs(_size * t.lossyScale()) * 0.5f;
    return box;
}

}  // namespace engine
