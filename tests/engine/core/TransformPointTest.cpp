// Points through a chain of rotated, non-uniformly scaled parents: the level-by-level mapping must
// agree with the local-to-world matrix, and the inverse must bring every point back.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(TransformPoint, AgreesWithTheMatrixAndRoundTripsThroughParents) {
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    auto& scene = engine.scene();
    auto& root = scene.CreateObject("root").transform();
    auto& mid = scene.CreateObject("mid", &root).transform();
    auto& leaf = scene.CreateObject("leaf", &mid).transform();
    root.SetLocalPosition({1, 2, 3});
    root.SetLocalEulerAngles({10, 200, 30});
    root.SetLocalScale({2, 1, 0.5f});
    mid.SetLocalPosition({-4, 0.5f, 7});
    mid.SetLocalEulerAngles({0, 180, 0});
    mid.SetLocalScale({1, 3, 1});
    leaf.SetLocalPosition({0.25f, -1, 2});
    leaf.SetLocalEulerAngles({45, 0, 90});
    leaf.SetLocalScale({0.5f, 0.5f, 2});

    for (glm::vec3 p : {glm::vec3(0), glm::vec3(1, -2, 3), glm::vec3(-10, 5, 0.1f)}) {
        glm::vec3 byMatrix = glm::vec3(leaf.localToWorldMatrix() * glm::vec4(p, 1));
        ExpectNear(leaf.TransformPoint(p), byMatrix, 1e-4f);
        ExpectNear(leaf.InverseTransformPoint(leaf.TransformPoint(p)), p, 1e-4f);
    }
    ExpectNear(leaf.position(), glm::vec3(leaf.localToWorldMatrix()[3]), 1e-4f);
    leaf.SetPosition({5, 6, 7});
    ExpectNear(leaf.position(), {5, 6, 7}, 1e-4f);
}

}  // namespace
