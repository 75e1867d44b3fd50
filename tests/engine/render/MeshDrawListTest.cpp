// What the 3D pass draws, worked out on the headless engine: batches of shared shapes, levels of
// detail by size on screen, what the camera cannot see, the see-through order.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDetail.h"
#include "engine/render/MeshDrawList.h"
#include "engine/render/MeshRenderer.h"
#include "support/AllocationCounter.h"

using namespace engine;

namespace {

// Gives each test a fresh engine with one main camera and one draw list. Tests place renderers
// with Add, call Build, and then read the list's batches and instances; changes made after Build
// show up only once it is called again.
class MeshDrawListTest : public ::testing::Test {
protected:
    HeadlessPlatform platform;  // 540 x 1170 pixels
    Engine engine{platform, 1};
    Camera* camera = nullptr;
    MeshDrawList list;
    // The viewport height in pixels, equal to the platform's, from which sizes on screen are
    // worked out.
    const MeshView view{1170.f};

    void SetUp() override {
        auto& go = engine.scene().CreateObject("Camera");
        go.transform().SetPosition({0.f, 0.f, -10.f});  // looking along +z at the origin
        camera = &go.AddComponent<Camera>();
        camera->SetMain(true);
    }
    // Every call makes its own object and its own Material, so renderers that end up in one batch
    // cannot owe it to a shared material pointer. The position is local: it equals the world
    // position only when no parent is given.
    MeshRenderer& Add(const Mesh& mesh, glm::vec3 at, glm::vec4 color = glm::vec4(1.f),
                      Transform* parent = nullptr) {
        auto& go = engine.scene().CreateObject("Part", parent);
        go.transform().SetLocalPosition(at);
        return go.AddComponent<MeshRenderer>(mesh, std::make_shared<Material>("Paint", color));
    }
    void Build() { list.Build(engine.scene(), *camera, view); }
    // Returns the first batch of the kind in list order, so when a kind is split over several
    // batches the others have to be reached by index. It throws when there is none, which fails
    // the test instead of returning a dangling reference.
    const MeshBatch& Batch(MeshKind kind) {
        for (const MeshBatch& b : list.batches())
            if (b.kind == kind) return b;
        throw std::runtime_error("no batch of that kind");
    }
};

TEST_F(MeshDrawListTest, RenderersOfOneShapeShareABatchWhateverTheirColourInHierarchyOrder) {
    for (int i = 0; i < 30; ++i)
        Add(Mesh::Box(glm::vec3(0.3f)), {-3.f + 0.2f * static_cast<float>(i), 1.f, 0.f},
            glm::vec4(static_cast<float>(i) / 30.f, 0.f, 1.f, 1.f));
    for (int i = 0; i < 10; ++i) Add(Mesh::Sphere(0.2f), {-2.f + 0.4f * static_cast<float>(i), -1.f, 0.f});
    auto& belt = Add(Mesh::Box({2.f, 0.2f, 2.f}), {0.f, -3.f, 0.f});
    belt.sharedMaterial().SetMainTexture("stripes");
    belt.sharedMaterial().SetTextureOffset(Material::MainTex, {0.f, 0.25f});
    Build();

    // Plain boxes, spheres and the striped box: the texture splits the boxes into two batches,
    // while thirty different colours do not.
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.instances().size(), 41u);
    const MeshBatch& boxes = Batch(MeshKind::Box);
    EXPECT_EQ(boxes.count, 30u);
    EXPECT_TRUE(boxes.texture.empty());
    // The red channel was set to i / 30 on creation, so it doubles as a serial number that reveals
    // the order within the batch.
    for (std::uint32_t i = 0; i < boxes.count; ++i)
        EXPECT_FLOAT_EQ(list.instances()[boxes.first + i].color.r, static_cast<float>(i) / 30.f) << i;
    EXPECT_EQ(Batch(MeshKind::Sphere).count, 10u);
    // Looks at either end of the list, so the check does not depend on which of the two comes
    // first; the assertion below stops the test if neither is the striped batch.
    const MeshBatch& striped =
        list.batches().back().texture == "stripes" ? list.batches().back() : list.batches().front();
    ASSERT_EQ(striped.texture, "stripes");
    EXPECT_EQ(striped.count, 1u);
    // Scale is in the first two components and offset in the last two.
    EXPECT_EQ(list.instances()[striped.first].texTransform, glm::vec4(1.f, 1.f, 0.f, 0.25f));
}

TEST_F(MeshDrawListTest, AnInstanceCarriesItsObjectsOwnMatrices) {
    auto& parent = engine.scene().CreateObject("Parent");
    parent.transform().SetPosition({1.f, 2.f, 3.f});
    parent.transform().SetEulerAngles({10.f, 35.f, -20.f});
    parent.transform().SetLocalScale({2.f, 0.5f, 1.5f});
    // A rotated child under a non-uniformly scaled parent gets a sheared matrix, which position,
    // rotation and scale taken separately could not reproduce.
    auto& r = Add(Mesh::Cylinder(0.4f, 1.2f), {0.3f, -0.2f, 0.1f}, glm::vec4(1.f), &parent.transform());
    r.transform().SetLocalEulerAngles({0.f, 0.f, 70.f});
    Build();

    ASSERT_EQ(list.instances().size(), 1u);
    const MeshInstance& m = list.instances()[0];
    // The mesh size is applied before the object's own transform, so a unit shape becomes the
    // sized one in local space. The comparison is exact, so the list has to multiply in this same
    // way.
    const glm::mat4 expected = glm::scale(r.transform().localToWorldMatrix(), r.mesh().size);
    EXPECT_EQ(m.model, expected) << "the same matrix to the last bit";
    // Normals stay perpendicular to the surface under the non-uniform scale.
    const glm::vec3 tangent = glm::mat3(m.model) * glm::vec3(0.f, 1.f, 0.f);  // along the cylinder's side
    // Multiplying the normal by the model matrix itself would tilt it under this scale. The
    // inverse transpose keeps the dot product with a transformed tangent, here 0.
    const glm::vec3 normal = m.normalMatrix * glm::vec3(1.f, 0.f, 0.f);       // out of that side
    EXPECT_NEAR(glm::dot(glm::normalize(tangent), glm::normalize(normal)), 0.f, 1e-5f);
}

TEST_F(MeshDrawListTest, RoundShapesGetTheDetailTheirSizeOnScreenNeeds) {
    const int last = static_cast<int>(DetailSegments.size()) - 1;
    Add(Mesh::Sphere(0.5f), {0.f, 0.f, -8.f});   // 2 units away: a large disc
    Add(Mesh::Sphere(0.5f), {0.f, 0.f, 300.f});  // a speck
    // A cylinder's detail follows its round section, not its length: a thin pole.
    Add(Mesh::Cylinder(0.02f, 30.f), {0.f, 0.f, 0.f});
    Build();
    ASSERT_EQ(list.batches().size(), 3u);
    // The helper finds the speck because the coarser sphere batch comes before the finer one,
    // which is then read by its index.
    EXPECT_EQ(Batch(MeshKind::Sphere).detail, 0);
    EXPECT_EQ(list.batches()[1].kind, MeshKind::Sphere);
    EXPECT_EQ(list.batches()[1].detail, last);
    // The pole is 30 long but its radius is 0.02; judged by its length it would get far more
    // segments than its section can show.
    EXPECT_EQ(Batch(MeshKind::Cylinder).detail, 0);
}

TEST_F(MeshDrawListTest, ADenserScreenGetsMoreDetail) {
    Add(Mesh::Sphere(0.5f), {0.f, 0.f, 0.f});  // 10 units away
    auto detail = [&](float viewportHeight) {
        // Rebuilding replaces the former result, so index 0 is this build's one sphere.
        list.Build(engine.scene(), *camera, MeshView{viewportHeight});
        return list.batches().at(0).detail;
    };
    // The same sphere covers more pixels as the viewport gets taller, so its outline needs more
    // segments to stay as smooth.
    EXPECT_LT(detail(100.f), detail(400.f));
    EXPECT_LT(detail(400.f), detail(4000.f));
}

TEST_F(MeshDrawListTest, WhatTheCameraCannotSeeIsLeftOut) {
    Add(Mesh::Box(glm::vec3(1.f)), {0.f, 0.f, -20.f});   // behind the camera
    Add(Mesh::Box(glm::vec3(1.f)), {40.f, 0.f, 0.f});    // far to the right
    Add(Mesh::Box(glm::vec3(1.f)), {0.f, 0.f, 2000.f});  // beyond the far plane
    Add(Mesh::Box(glm::vec3(1.f)), {0.f, -15.f, 0.f});   // below the view
    // Centres outside the view, shapes reaching into it: kept.
    Add(Mesh::Box({20.f, 1.f, 1.f}), {12.f, 0.f, 0.f});
    Add(Mesh::Plane(60.f, 80.f), {0.f, -2.f, 20.f});
    Build();
    EXPECT_EQ(list.culled(), 4);
    // The wide box is centred at x = 12 but spans 2 to 22, and the plane reaches well beyond its
    // centre. A test of centres alone would lose both.
    EXPECT_EQ(list.instances().size(), 2u);
}

TEST_F(MeshDrawListTest, SeeThroughRenderersComeLastFarthestFirstAndOnlyNeighboursShare) {
    // An alpha below 1 is what puts a renderer into the see-through part of the list.
    const glm::vec4 glass(1.f, 1.f, 1.f, 0.5f);
    Add(Mesh::Box(glm::vec3(1.f)), {0.f, 0.f, 5.f}, glass);
    Add(Mesh::Box(glm::vec3(1.f)), {1.f, 0.f, 0.f});  // opaque
    Add(Mesh::Box(glm::vec3(1.f)), {0.f, 1.f, 15.f}, glass);
    Add(Mesh::Cylinder(0.5f, 1.f), {0.f, 0.f, 12.f}, glass);
    Add(Mesh::Box(glm::vec3(1.f)), {0.f, -1.f, 10.f}, glass);
    Build();

    // Depths are 15, 12, 10 and 5, giving box, cylinder, box, box. Joining all three boxes would
    // draw the nearer two before the cylinder and blend them wrongly, so only the last two share a
    // batch.
    ASSERT_EQ(list.batches().size(), 4u);
    const auto& b = list.batches();
    EXPECT_FALSE(b[0].transparent);
    EXPECT_EQ(b[0].count, 1u);
    EXPECT_TRUE(b[1].transparent && b[2].transparent && b[3].transparent);
    EXPECT_EQ(b[1].kind, MeshKind::Box);
    EXPECT_EQ(b[1].count, 1u);  // at 15
    EXPECT_EQ(b[2].kind, MeshKind::Cylinder);
    EXPECT_EQ(b[3].kind, MeshKind::Box);
    EXPECT_EQ(b[3].count, 2u);  // at 10 and 5, in that order
    EXPECT_FLOAT_EQ(list.instances()[b[3].first].model[3].z, 10.f);
    EXPECT_FLOAT_EQ(list.instances()[b[3].first + 1].model[3].z, 5.f);
}

TEST_F(MeshDrawListTest, MirroredFlatHiddenAndDisabledRenderers) {
    Add(Mesh::Box(glm::vec3(1.f)), {0.f, 0.f, 0.f});
    // A negative scale on one axis reverses the triangles' winding, so face culling has to be
    // flipped for this box.
    Add(Mesh::Box(glm::vec3(1.f)), {1.f, 0.f, 0.f}).transform().SetLocalScale({-1.f, 1.f, 1.f});
    // A zero scale leaves the box without volume, and it gets no instance.
    Add(Mesh::Box(glm::vec3(1.f)), {2.f, 0.f, 0.f}).transform().SetLocalScale({0.f, 1.f, 1.f});
    Add(Mesh::Box(glm::vec3(1.f)), {-1.f, 0.f, 0.f}).SetEnabled(false);
    Add(Mesh::Box(glm::vec3(1.f)), {-2.f, 0.f, 0.f}).gameObject().SetActive(false);
    Add(Mesh::Plane(2.f, 2.f), {0.f, -1.f, 0.f});  // flat by its nature: drawn
    Build();

    EXPECT_EQ(list.instances().size(), 3u);
    // The flat, disabled and inactive boxes are left out without being counted: this number is for
    // what lies outside the view.
    EXPECT_EQ(list.culled(), 0);
    int mirrored = 0;
    // Counts instances, not batches, so a mirrored batch that wrongly took in a plain box would
    // show.
    for (const MeshBatch& b : list.batches()) mirrored += b.mirrored ? static_cast<int>(b.count) : 0;
    EXPECT_EQ(mirrored, 1);
    EXPECT_EQ(list.batches().size(), 3u) << "the mirrored box winds the other way: a batch of its own";
}

TEST_F(MeshDrawListTest, ASteadySceneRebuildsWithoutTouchingTheHeap) {
    if (!testsupport::AllocationCountingAvailable()) GTEST_SKIP() << "no allocation counting here";
    // Mixes two shapes, many depths and a see-through renderer at every fifth index, so batching,
    // detail and sorting all have work to do in the measured build.
    for (int i = 0; i < 50; ++i)
        Add(i % 2 ? Mesh::Sphere(0.2f) : Mesh::Box(glm::vec3(0.3f)),
            {-2.f + 0.08f * static_cast<float>(i), 0.f, static_cast<float>(i)},
            glm::vec4(1.f, 1.f, 1.f, i % 5 ? 1.f : 0.5f));
    // The first build may allocate while its buffers grow. The counter has to start after it, so
    // that only the second build, which can reuse that capacity, is measured.
    Build();
    testsupport::CountAllocations count;
    Build();
    EXPECT_EQ(count.Count(), 0);
}

}  // namespace
