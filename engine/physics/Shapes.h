#pragma once
// World-space collision shapes and the overlap tests between them. Touching counts as overlapping.
#include <glm/glm.hpp>

#include <variant>

namespace engine {

struct WorldSphere {
    glm::vec3 center{0.f};
    float radius = 0.f;
};

// An oriented box: the columns of `axes` are its unit local x, y and z axes in world space.
struct WorldBox {
    glm::vec3 center{0.f};
    glm::mat3 axes{1.f};
    glm::vec3 halfExtents{0.f};
};

using WorldShape = std::variant<WorldSphere, WorldBox>;

bool Overlaps(const WorldSphere& a, const WorldSphere& b);
bool Overlaps(const WorldSphere& sphere, const WorldBox& box);
inline bool Overlaps(const WorldBox& box, const WorldSphere& sphere) {
    return Overlaps(sphere, box);
}
bool Overlaps(const WorldBox& a, const WorldBox& b);
bool Overlaps(const WorldShape& a, const WorldShape& b);

// The point of `box` (surface or inside) closest to `point`.
glm::vec3 ClosestPoint(const WorldBox& box, const glm::vec3& point);

}  // namespace engine
