/*
 * Tests pairs of world shapes for overlap. The variant overload at the end dispatches to the test
 * for the two concrete types; sphere tests compare squared distances, while two boxes are searched
 * for an axis that separates them.
 */
#include "engine/physics/Shapes.h"

#include <cmath>

namespace engine {

bool Overlaps(const WorldSphere& a, const WorldSphere& b) {
    glm::vec3 d = b.center - a.center;
    float r = a.radius + b.radius;
    // Squared on both sides to avoid a square root; `<=` makes touching count.
    return glm::dot(d, d) <= r * r;
}

glm::vec3 ClosestPoint(const WorldBox& box, const glm::vec3& point) {
    glm::vec3 d = point - box.center;
    glm::vec3 result = box.center;
    for (int i = 0; i < 3; ++i) {
        // Clamping needs non-negative half extents. With an extent of 2, an offset of 5 along the
        // axis stops at 2, while 1 stays 1, so an inside point comes back as itself.
        float along = glm::clamp(glm::dot(d, box.axes[i]), -box.halfExtents[i], box.halfExtents[i]);
        result += box.axes[i] * along;
    }
    return result;
}

bool Overlaps(const WorldSphere& sphere, const WorldBox& box) {
    // A centre inside the box gives a zero distance, which overlaps at any radius.
    glm::vec3 d = ClosestPoint(box, sphere.center) - sphere.center;
    return glm::dot(d, d) <= sphere.radius * sphere.radius;
}

// Separating-axis test over the 15 candidate axes of two oriented boxes.
bool Overlaps(const WorldBox& a, const WorldBox& b) {
    // Nearly parallel edges give near-zero cross products; the epsilon keeps those axes from
    // reporting a separation that is only rounding noise.
    constexpr float Epsilon = 1e-6f;
    glm::mat3 r, absR;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // r[i][j] is the cosine between a's axis i and b's axis j, so r expresses b's axes in
            // a's frame.
            r[i][j] = glm::dot(a.axes[i], b.axes[j]);
            absR[i][j] = std::abs(r[i][j]) + Epsilon;
        }
    glm::vec3 tw = b.center - a.center;
    // The centre offset in a's frame, so a's face tests can read its components directly.
    glm::vec3 t(glm::dot(tw, a.axes[0]), glm::dot(tw, a.axes[1]), glm::dot(tw, a.axes[2]));
    const glm::vec3& ea = a.halfExtents;
    const glm::vec3& eb = b.halfExtents;

    for (int i = 0; i < 3; ++i) {  // a's face axes
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {  // b's face axes
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // Projects the offset onto b's axis j, using that axis's components in a's frame.
        float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::abs(tj) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {  // edge-edge axes a_i x b_j
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            // This is t · (a_i x b_j) written out; for i = 0 it is t[2] * r[1][j] - t[1] *
            // r[2][j]. The axis is not unit length, but the radii carry the same factor, so the
            // comparison holds.
            float d = t[i2] * r[i1][j] - t[i1] * r[i2][j];
            if (std::abs(d) > ra + rb) return false;
        }
    }
    return true;
}

// The concrete overloads win over this one inside the visitor. If one pairing had none, its
// arguments would convert back to WorldShape and this function would call itself without end.
bool Overlaps(const WorldShape& a, const WorldShape& b) {
    return std::visit([](const auto& x, const auto& y) { return Overlaps(x, y); }, a, b);
}

}  // namespace engine
