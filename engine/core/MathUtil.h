#pragma once
// Maths helpers with the semantics game rules expect (see the numerics notes in the docs).
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine::math {

// Rounds to nearest with halves to the even neighbour (2.5 -> 2, 1.5 -> 2, -16.5 -> -16).
inline int RoundHalfEven(float v) {
    return static_cast<int>(std::nearbyint(v));
}

// Moves `current` towards `target` by at most `maxStep`; lands on the target when it is closer.
inline glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxStep) {
    glm::vec3 d = target - current;
    float dist = glm::length(d);
    if (dist <= maxStep || dist == 0.f) return target;
    return current + d / dist * maxStep;
}

inline float Clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Smooth step from a to b at t (t clamped to 0..1): u = 3t^2 - 2t^3.
inline float SmoothStep(float a, float b, float t) {
    t = Clamp01(t);
    float u = 3.f * t * t - 2.f * t * t * t;
    return a * (1.f - u) + b * u;
}

}  // namespace engine::math
