#pragma once
// Rays and infinite planes, with the ray-cast the drag input projects the pointer through.
#include <glm/glm.hpp>

#include <cmath>

namespace engine {

// A half-line from `origin` along `direction` (kept unit length; a zero direction stays zero).
struct Ray {
    glm::vec3 origin{0.f};
    glm::vec3 direction{0.f, 0.f, 1.f};

    Ray() = default;
    Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(Normalized(d)) {}

    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }

private:
    static glm::vec3 Normalized(const glm::vec3& v) {
        float len = glm::length(v);
        return len > 0.f ? v / len : glm::vec3(0.f);
    }
};

// The points p with dot(normal, p) + distance == 0, as a game engine defines a plane: the plane
// z = 5 with normal (0, 0, 1) has distance -5. The normal is kept unit length.
struct Plane {
    glm::vec3 normal{0.f, 0.f, 1.f};
    float distance = 0.f;

    Plane() = default;
    Plane(const glm::vec3& n, float d) : normal(glm::normalize(n)), distance(d) {}
    // The plane through `point` facing along `n`.
    static Plane Through(const glm::vec3& n, const glm::vec3& point) {
        glm::vec3 unit = glm::normalize(n);
        return Plane(unit, -glm::dot(unit, point));
    }

    // Signed distance of `point` from the plane, positive on the side the normal points to.
    float GetDistanceToPoint(const glm::vec3& point) const { return glm::dot(normal, point) + distance; }

    // True when `ray` meets the plane strictly in front of its origin; `enter` is then the distance
    // along the ray. A ray parallel to the plane (|dot| ~ 0) misses with enter = 0; a ray whose hit
    // lies behind its origin (or on it) misses with enter set to that non-positive distance.
    bool Raycast(const Ray& ray, float& enter) const {
        constexpr float ParallelEpsilon = 1e-6f;
        float along = glm::dot(ray.direction, normal);
        if (std::abs(along) < ParallelEpsilon) {
            enter = 0.f;
            return false;
        }
        enter = -GetDistanceToPoint(ray.origin) / along;
        return enter > 0.f;
    }
};

}  // namespace engine
