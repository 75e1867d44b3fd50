/*
 * Checks that a material handed to two renderers stays one shared object, so a texture offset
 * written through one is read back through the other, while a renderer created without a material
 * is unaffected. The objects live in one headless engine, and the last checks depend on the offset
 * set earlier.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/MeshRenderer.h"

using namespace engine;

namespace {

TEST(MaterialTest, SharedMaterialOffsetShowsOnEveryRendererThatHoldsIt) {
    HeadlessPlatform platform;
    Engine engine{platform, 1};
    auto belt = std::make_shared<Material>("belt");
    belt->SetMainTexture("stripes");
    auto& a = engine.scene().CreateObject("belt").AddComponent<MeshRenderer>(Mesh::Box({3, 0.2f, 33}), belt);
    auto& b =
        engine.scene().CreateObject("rail").AddComponent<MeshRenderer>(Mesh::Box({0.1f, 0.1f, 33}), belt);
    auto& own = engine.scene().CreateObject("head").AddComponent<MeshRenderer>(Mesh::Sphere(0.5f));

    EXPECT_EQ(a.sharedMaterial().GetTextureOffset("_MainTex"), glm::vec2(0.f));
    EXPECT_EQ(a.sharedMaterial().GetTextureScale("_MainTex"), glm::vec2(1.f));
    a.sharedMaterial().SetTextureOffset("_MainTex", {0.f, -0.44f});
    EXPECT_EQ(b.sharedMaterial().GetTextureOffset("_MainTex"), glm::vec2(0.f, -0.44f));
    EXPECT_EQ(b.sharedMaterial().mainTexture(), "stripes");
    // Setting one property leaves another alone: a name that was not set reads as a zero offset.
    EXPECT_EQ(b.sharedMaterial().GetTextureOffset("_DetailTex"), glm::vec2(0.f));
    EXPECT_EQ(own.sharedMaterial().GetTextureOffset("_MainTex"), glm::vec2(0.f));
    EXPECT_EQ(own.sharedMaterial().mainTexture(), "");
    // The sphere is given by its radius and stored by its full extent: 2 * 0.5 = 1 on each axis.
    EXPECT_EQ(own.mesh().size, glm::vec3(1.f));

    // A null material is never stored.
    b.SetSharedMaterial(nullptr);
    EXPECT_NE(b.sharedMaterialPtr(), belt);
    // Zero instead of -0.44 shows that the replacement is not the belt's material.
    EXPECT_EQ(b.sharedMaterial().GetTextureOffset("_MainTex"), glm::vec2(0.f));
}

}  // namespace
