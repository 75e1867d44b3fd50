/*
 * Checks the geometry under the physics step: overlap between world-space spheres and boxes, the
 * conversion from a collider and its transform to such a shape, and the distance from a ray to a
 * plane. Overlap and ray cases are tables run in a loop, each with a label printed on failure. The
 * conversion test puts a turned child under a scaled parent and compares with values worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Ray.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// Takes the full size and stores half of it; the rotation becomes a matrix whose columns are the
// box's axes.
WorldBox Box(glm::vec3 center, glm::vec3 size, glm::vec3 eulerDegrees = glm::vec3(0.f)) {
    return WorldBox{center, glm::mat3_cast(Transform::EulerToQuat(eulerDegrees)), size * 0.5f};
}

TEST(ShapesTest, OverlapTable) {
    struct Case {
        const char* what;
        WorldShape a, b;
        bool overlaps;
    };
    // Touching counts as overlap: centres 2 apart with radii 1 and 1. The box corner is at (1, 1,
    // 1), so the sphere at 1.4 is 0.4 x sqrt(3) = 0.69 away, more than 0.5. A cube of side 2
    // turned by 45 reaches 1.41 along x, and the sphere at 1.6 with radius 0.3 starts at 1.3. The
    // crossed edges lie 0.71 from each centre, so they meet at a distance of 1.41: 1.5 is apart,
    // 1.35 is not.
    const Case cases[] = {
        {"spheres apart", WorldSphere{{0, 0, 0}, 1}, WorldSphere{{2.1f, 0, 0}, 1}, false},
        {"spheres touching", WorldSphere{{0, 0, 0}, 1}, WorldSphere{{2, 0, 0}, 1}, true},
        {"sphere inside box", WorldSphere{{0, 0, 0}, 0.1f}, Box({0, 0, 0}, {4, 4, 4}), true},
        {"sphere at a face", WorldSphere{{1.4f, 0, 0}, 0.5f}, Box({0, 0, 0}, {2, 2, 2}), true},
        {"sphere off a face", WorldSphere{{1.6f, 0, 0}, 0.5f}, Box({0, 0, 0}, {2, 2, 2}), false},
        // Inside the box's bounds grown by r along every axis, but past the rounded corner.
        {"sphere off a corner", WorldSphere{{1.4f, 1.4f, 1.4f}, 0.5f}, Box({0, 0, 0}, {2, 2, 2}), false},
        {"sphere near a turned box", WorldSphere{{1.6f, 0, 0}, 0.3f}, Box({0, 0, 0}, {2, 2, 2}, {0, 45, 0}),
         true},
        {"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({1.1f, 0, 0}, {1, 1, 1}), false},
        {"boxes sharing a face", Box({0, 0, 0}, {1, 1, 1}), Box({1, 0, 0}, {1, 1, 1}), true},
        // Axis-aligned bounds overlap, the turned box's corner does not reach: separated on its axis.
        {"box diagonal gap", Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), Box({0.95f, 0.95f, 0}, {1, 1, 1}), false},
        {"box corner into face", Box({0, 0, 0}, {1, 1, 1}, {0, 0, 45}), Box({1.15f, 0, 0}, {1, 1, 1}), true},
        // Two edges crossing: only an edge-edge axis separates them.
        {"crossed edges apart", Box({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         Box({0, 1.5f, 0}, {1, 1, 1}, {0, 0, 45}), false},
        {"crossed edges meeting", Box({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         Box({0, 1.35f, 0}, {1, 1, 1}, {0, 0, 45}), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.what;
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.what << " (swapped)";
    }
}

TEST(ShapesTest, CollidersTakeTheirShapeFromTheTransform) {
    HeadlessPlatform platform;
    Engine engine{platform, 1};
    auto& parent = engine.scene().CreateObject("parent");
    parent.transform().SetLocalScale({2, 2, 2});
    parent.transform().SetPosition({10, 0, 0});
    auto& child = engine.scene().CreateObject("child", &parent.transform());
    child.transform().SetLocalPosition({1, 0, 0});
    child.transform().SetLocalScale({1, -3, 0.5f});  // lossy (2, -6, 1)
    child.transform().SetLocalEulerAngles({0, 90, 0});

    auto& sphere = child.AddComponent<SphereCollider>(0.5f);
    sphere.SetCenter({0, 0, 1});
    auto s = std::get<WorldSphere>(sphere.GetWorldShape());
    EXPECT_FLOAT_EQ(s.radius, 3.f);  // 0.5 x the largest absolute scale
    // Local (0, 0, 1) scaled by the lossy scale, turned right by 90 (z becomes x), then moved.
    EXPECT_NEAR(s.center.x, 13.f, 1e-4f);
    EXPECT_NEAR(s.center.z, 0.f, 1e-4f);

    auto& box = child.AddComponent<BoxCollider>(glm::vec3(1, 1, 2));
    auto b = std::get<WorldBox>(box.GetWorldShape());
    // This box has no centre offset, so its centre is the child's position: 10 + 2 x 1, the
    // parent's scale applied to the local offset.
    EXPECT_NEAR(b.center.x, 12.f, 1e-4f);
    // Half the size times the absolute scale, per local axis: 0.5 x 2, 0.5 x 6 and 1 x 1. The
    // rotation shows in axes and not here.
    EXPECT_NEAR(b.halfExtents.x, 1.f, 1e-5f);
    EXPECT_NEAR(b.halfExtents.y, 3.f, 1e-5f);
    EXPECT_NEAR(b.halfExtents.z, 1.f, 1e-5f);
    EXPECT_NEAR(b.axes[2].x, 1.f, 1e-5f);  // the box's local z now points along world x
}

TEST(RayTest, PlaneRaycastHitsOnlyInFront) {
    struct Case {
        const char* what;
        Ray ray;
        Plane plane;
        bool hit;
        // Signed distance along the ray. A miss writes it as well: -10 when the plane lies behind,
        // 0 when parallel.
        float enter;
    };
    const Plane z0({0, 0, 1}, 0.f);
    // Distances are in world units whatever the direction's length: (0, 0, 2) from z = -10 gives
    // 10, not 5. The slanted ray gains 3/5 in z per unit, so 3 units of depth take 5.
    const Case cases[] = {
        {"towards the plane", Ray({1, 2, -10}, {0, 0, 2}), z0, true, 10.f},
        {"slanted", Ray({0, 0, -3}, {0, 4, 3}), z0, true, 5.f},
        {"from the far side", Ray({0, 0, 4}, {0, 0, -1}), z0, true, 4.f},
        {"pointing away", Ray({0, 0, -10}, {0, 0, -1}), z0, false, -10.f},
        {"starting on the plane", Ray({0, 0, 0}, {0, 0, 1}), z0, false, 0.f},
        {"parallel", Ray({0, 0, -1}, {1, 0, 0}), z0, false, 0.f},
        // dot(n, p) + distance = 0: distance -5 with normal +z is the plane z = 5.
        {"offset plane", Ray({0, 0, 0}, {0, 0, 1}), Plane({0, 0, 1}, -5.f), true, 5.f},
        {"plane through a point", Ray({0, 0, 0}, {0, 0, 1}), Plane::Through({0, 0, -1}, {0, 0, 5}), true,
         5.f},
    };
    for (const auto& c : cases) {
        // A value that no case expects, so an enter left unwritten fails.
        float enter = 123.f;
        EXPECT_EQ(c.plane.Raycast(c.ray, enter), c.hit) << c.what;
        EXPECT_NEAR(enter, c.enter, 1e-5f) << c.what;
    }
    Ray r({1, 2, -10}, {0, 0, 2});
    glm::vec3 p = r.GetPoint(10.f);
    EXPECT_EQ(p, glm::vec3(1, 2, 0));
}

}  // namespace
