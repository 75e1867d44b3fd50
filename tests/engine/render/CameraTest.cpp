/*
 * Checks how a camera turns pixels into world rays and world points back into pixels, and how the
 * main camera is picked. A fixture builds cameras at a given pose on a headless screen; the
 * conversion tests compare results with hand-computed geometry, with the inverse conversion, or
 * with the view and projection matrices, so the separate routes have to agree.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Ray.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const char* what = "") {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
protected:
    HeadlessPlatform platform;  // 540 x 1170 pixels
    Engine engine{platform, 1};

    Camera& MakeCamera(glm::vec3 position, glm::vec3 euler = glm::vec3(0.f)) {
        auto& go = engine.scene().CreateObject("camera");
        go.transform().SetPosition(position);
        go.transform().SetEulerAngles(euler);
        auto& camera = go.AddComponent<Camera>();
        camera.SetMain(true);
        return camera;
    }
};

TEST_F(CameraTest, RayThroughTheScreenCentreStartsOnTheNearPlaneAlongForward) {
    Camera& camera = MakeCamera({0, 4, -9}, {15, 30, 0});
    Ray ray = camera.ScreenPointToRay({270, 585});
    glm::vec3 forward = camera.transform().forward();
    ExpectNear(ray.direction, forward, 1e-5f);
    ExpectNear(ray.origin, glm::vec3(0, 4, -9) + forward * camera.nearClipPlane(), 1e-5f);
    EXPECT_LT(forward.y, 0.f);  // a positive x angle tilts the view down
    EXPECT_GT(forward.x, 0.f);  // a positive y angle turns it right
}

TEST_F(CameraTest, ScreenPointsProjectOntoThePlaneZ0AndBack) {
    Camera& camera = MakeCamera({0, 0, -10});
    // Half the vertical field gives 10 x tan(30) = 5.77 up and, by the 540/1170 aspect, 2.66 to
    // the side. Pixel (405, 292.5) lies halfway from the centre to the right and bottom edges,
    // hence half of each.
    const float halfHeight = 10.f * std::tan(glm::radians(30.f));  // at depth 10, fov 60
    const float halfWidth = halfHeight * 540.f / 1170.f;
    struct Case {
        glm::vec2 pixel;
        glm::vec3 onPlane;
    };
    const Case cases[] = {
        {{270, 585}, {0, 0, 0}},
        {{540, 1170}, {halfWidth, halfHeight, 0}},  // top right: +x is right, +y is up
        {{0, 0}, {-halfWidth, -halfHeight, 0}},
        {{405, 292.5f}, {halfWidth / 2, -halfHeight / 2, 0}},
    };
    const Plane z0({0, 0, 1}, 0.f);
    for (const auto& c : cases) {
        Ray ray = camera.ScreenPointToRay(c.pixel);
        // Off-centre rays start on the near plane too, so their depth is fixed while their
        // distance from the camera differs.
        EXPECT_NEAR(ray.origin.z, -10.f + camera.nearClipPlane(), 1e-5f);
        float enter = 0;
        ASSERT_TRUE(z0.Raycast(ray, enter));
        glm::vec3 hit = ray.GetPoint(enter);
        ExpectNear(hit, c.onPlane, 1e-4f, "hit");
        // The third component is depth along the view direction, 10 for the corners as well, not
        // the distance to the camera.
        ExpectNear(camera.WorldToScreenPoint(hit), glm::vec3(c.pixel, 10.f), 1e-2f, "back");
    }
}

TEST_F(CameraTest, ViewAndProjectionMatricesAgreeWithWorldToScreenPoint) {
    Camera& camera = MakeCamera({0, 4, -9}, {15, -20, 5});
    glm::mat4 clipFromWorld = camera.ProjectionMatrix() * camera.ViewMatrix();
    for (glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(1, 2, 5), glm::vec3(-3, 0.5f, 20)}) {
        glm::vec3 screen = camera.WorldToScreenPoint(world);
        ASSERT_GT(screen.z, 0.f);
        glm::vec4 eye = camera.ViewMatrix() * glm::vec4(world, 1.f);
        EXPECT_NEAR(eye.z, -screen.z, 1e-4f);  // GL's eye space looks down -z
        glm::vec4 clip = clipFromWorld * glm::vec4(world, 1.f);
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        EXPECT_GT(ndc.z, -1.f);
        EXPECT_LT(ndc.z, 1.f);
        // Maps -1..1 to 0..width and 0..height: 0 becomes 270 and 585.
        glm::vec2 pixels = (glm::vec2(ndc) + 1.f) * 0.5f * glm::vec2(540, 1170);
        EXPECT_NEAR(pixels.x, screen.x, 1e-2f);
        EXPECT_NEAR(pixels.y, screen.y, 1e-2f);
    }
    // A point behind the camera reads a negative depth.
    EXPECT_LT(camera.WorldToScreenPoint(camera.transform().position() - camera.transform().forward()).z, 0.f);
}

TEST_F(CameraTest, MainIsTheFirstActiveEnabledMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    auto& other = engine.scene().CreateObject("ui camera").AddComponent<Camera>();
    Camera& hidden = MakeCamera({0, 0, 0});
    // Created before the other main camera, so it would win if inactive ones counted; once active
    // again, it is picked.
    hidden.gameObject().SetActive(false);
    Camera& scene = MakeCamera({0, 0, 0});
    EXPECT_FALSE(other.isMain());
    EXPECT_EQ(Camera::main(), &scene);
    scene.SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    hidden.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &hidden);
}

TEST_F(CameraTest, AspectFollowsTheScreen) {
    Camera& camera = MakeCamera({0, 0, 0});
    EXPECT_FLOAT_EQ(camera.aspect(), 540.f / 1170.f);
    // The screen changes after the camera was made, so aspect has to follow the platform's current
    // size and not the one at creation.
    platform.SetScreen({2048, 1536}, 264.f, {0, 0, 2048, 1536});
    EXPECT_FLOAT_EQ(camera.aspect(), 2048.f / 1536.f);
    Ray ray = camera.ScreenPointToRay({2048, 768});
    float tanHalf = std::tan(glm::radians(30.f));
    // Pixel x = 2048 is the right edge at mid height. The vertical field is unchanged, so the
    // slope is tan(30) x 4/3 = 0.77.
    EXPECT_NEAR(ray.direction.x / ray.direction.z, tanHalf * 2048.f / 1536.f, 1e-5f);
}

}  // namespace
