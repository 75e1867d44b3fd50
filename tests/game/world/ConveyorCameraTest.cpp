/*
 * Tests the conveyor belt, which scrolls its texture and moves out of and into view, and the
 * camera, which travels between presets. Both run on a headless engine with a fixed step of 0.025
 * s, so a position can be predicted from the number of frames. Scrolling needs an OnUpdate call
 * from the test in each frame, while the belt and camera movements advance with the engine's
 * frames alone. The belt's fixture runs one frame during setup so that the conveyor has started; a
 * separate test covers Startup before that point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "game/settings/LevelSettings.h"
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"

using namespace chowline;
using engine::GameObject;

namespace {

// 40 frames of 0.025 s make one second; 10 make a quarter.
class ConveyorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the first frame, as this is the place Startup later brings the belt back to.
        belt.transform().SetPosition({1, 2, 3});
        // A nonzero x shows that scrolling changes y alone and that HideOut clears both parts.
        renderer.sharedMaterial().SetTextureOffset(engine::Material::MainTex, {0.3f, 0.f});
        conveyor.SetRenderer(renderer);
        // Level 0 is left empty and runs at the default speed of 2; level 1 sets 3. The binding
        // has to be there before the scene is injected.
        container.Bind<LevelSettingsArray>().FromValue(
            LoadLevelSettingsFromText(R"([{}, {"_movementSpeed": 3}])"));
        container.InjectScene();
        engine.Frame();  // starts
    }
    glm::vec2 Offset() const { return material->GetTextureOffset(engine::Material::MainTex); }
    // The change of the offset over one second of play.
    glm::vec2 ScrollPerSecond() {
        glm::vec2 before = Offset();
        for (int i = 0; i < 40; ++i) {
            // The frame comes first so that OnUpdate works with a full step of 0.025 s.
            engine.Frame();
            conveyor.OnUpdate();
        }
        return Offset() - before;
    }

    engine::HeadlessPlatform platform{{}, 0.025f};
    engine::Engine engine{platform, 1};
    GameObject& belt = engine.scene().CreateObject("Belt");
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Belt");
    // Takes the material by shared pointer, so it must be declared after it, and Offset() sees the
    // same texture offset that the conveyor writes.
    engine::MeshRenderer& renderer = belt.AddComponent<engine::MeshRenderer>(engine::Mesh{}, material);
    ConveyorController& conveyor = belt.AddComponent<ConveyorController>();
    engine::di::Container container{engine.scene()};
};

TEST_F(ConveyorTest, ScrollsAtFactorTimesSpeedWithAccumulatingFactorAndResetsOnALevelChange) {
    struct Case {
        const char* name;
        std::function<void(ConveyorController&)> act;
        float perSecond;
    };
    // The cases run in this order on one conveyor and build on each other. The figures fit a
    // factor that starts at 0.22 and loses 0.002 per stage call, and a speed raised by a tenth of
    // the level's speed per stage number. Level 0 gives 0.22 * 2 = 0.44; stages 1 and 2 give 0.216
    // * 2.4 = 0.5184; stage 5 in level 1 gives 0.218 * 4.5. A level change restores 0.22.
    const Case cases[] = {
        {"level 0 at speed 2", [](ConveyorController&) {}, 0.44f},
        {"stages 1 then 2", [](ConveyorController& c) { c.SpeedUpConveyor(1), c.SpeedUpConveyor(2); },
         0.5184f},
        {"level 1 at speed 3 undoes the stages", [](ConveyorController& c) { c.SetCurrentLevel(1); }, 0.66f},
        {"stage 5 in level 1", [](ConveyorController& c) { c.SpeedUpConveyor(5); }, 0.218f * 4.5f},
        {"back to level 0", [](ConveyorController& c) { c.SetCurrentLevel(0); }, 0.44f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act(conveyor);
        glm::vec2 moved = ScrollPerSecond();
        EXPECT_EQ(moved.x, 0.f);
        // Scrolling lowers y, hence the minus sign.
        EXPECT_NEAR(moved.y, -c.perSecond, 1e-4f);
    }
    EXPECT_EQ(Offset().x, 0.3f);
    // Two levels are loaded, so 1 is the last valid index.
    EXPECT_THROW(conveyor.SetCurrentLevel(2), std::out_of_range);
}

TEST_F(ConveyorTest, HideOutDipsThenDropsFiveAndStartupComesBackWithZeroOffsets) {
    // Moves the offset away from zero first, so that the reset by HideOut can be seen.
    ScrollPerSecond();
    conveyor.HideOut();
    EXPECT_EQ(Offset(), glm::vec2(0.f));
    // A quarter of a second for the dip of half a unit, from 2 to 1.5.
    engine.RunFrames(10);
    EXPECT_NEAR(belt.transform().position().y, 1.5f, 1e-5f);
    engine.RunFrames(5);  // half-way through the drop, eased out: 0.75 of the 4.5 units
    EXPECT_NEAR(belt.transform().position().y, 1.5f - 0.75f * 4.5f, 1e-4f);
    // The drop ends at -3, five below the start: 0.5 from the dip and 4.5 from the drop.
    engine.RunFrames(5);
    EXPECT_NEAR(glm::length(belt.transform().position() - glm::vec3(1, -3, 3)), 0.f, 1e-5f);

    ScrollPerSecond();
    conveyor.Startup();
    EXPECT_EQ(Offset(), glm::vec2(0.f));
    // Startup has no dip. It rises 5 units in ten frames, so after five, eased out, it has covered
    // 3.75 of them and stands at 0.75.
    engine.RunFrames(5);
    EXPECT_NEAR(belt.transform().position().y, -3.f + 0.75f * 5.f, 1e-4f);
    engine.RunFrames(5);
    EXPECT_EQ(belt.transform().position(), glm::vec3(1, 2, 3));
}

TEST(ConveyorStart, StartupBeforeTheFirstFrameKeepsTheAuthoredPosition) {
    engine::HeadlessPlatform platform{{}, 0.025f};
    engine::Engine engine{platform, 1};
    GameObject& belt = engine.scene().CreateObject("Belt");
    belt.transform().SetPosition({0, 2, 16});
    auto& conveyor = belt.AddComponent<ConveyorController>();
    EXPECT_THROW(conveyor.Startup(), std::runtime_error);  // no renderer authored
    conveyor.SetRenderer(belt.AddComponent<engine::MeshRenderer>());
    conveyor.Startup();  // shown and started in the same frame, before its Start
    // More than the ten frames of the rise. The belt ends at the authored place only if that was
    // noted before Startup moved it away.
    engine.RunFrames(20);
    EXPECT_EQ(belt.transform().position(), glm::vec3(0, 2, 16));
}

class CameraTest : public ::testing::Test {
protected:
    engine::HeadlessPlatform platform{{}, 0.025f};
    engine::Engine engine{platform, 1};
    GameObject& object = engine.scene().CreateObject("Main Camera");
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    // In order: menu, stage and close-up. The menu preset lies far from the others, so a ToMenu
    // that moved the camera would show up in the last test.
    CameraController& controller = object.AddComponent<CameraController>(
        CameraPreset{{9, 9, 9}, {0, 0, 0}, 40.f}, CameraPreset{{0, 4, -9}, {15, 10, 0}, 30.f},
        CameraPreset{{0, 0.8f, -5}, {5, 0, 0}, 20.f});

    // Angle in degrees between two rotations. A quaternion and its negative mean the same
    // rotation, hence the absolute value; the cap at 1 keeps rounding from giving acos an argument
    // outside its range.
    static float AngleBetween(const glm::quat& a, const glm::quat& b) {
        return glm::degrees(2.f * std::acos(std::min(1.f, std::abs(glm::dot(a, b)))));
    }
};

TEST_F(CameraTest, MovesToAPresetInHalfASecondTurningTheShortWayThenCallsBack) {
    object.transform().SetEulerAngles({0, 350, 0});
    // Differs from the 30 of the stage preset, so the check at the end can tell whether that was
    // applied.
    camera.SetFieldOfView(60.f);
    int completed = 0;
    controller.ToStage([&] { ++completed; });
    // From the origin, three quarters of (0, 4, -9) is (0, 3, -6.75). The yaw has by then gone 15
    // of its 20 degrees, to 5, where the sideways part of forward is about 0.09; the long way
    // round would be near yaw 95.
    engine.RunFrames(10);  // a quarter of a second, eased out: three quarters of the way
    EXPECT_NEAR(glm::length(object.transform().position() - glm::vec3(0, 3, -6.75f)), 0.f, 1e-4f);
    // The short way from yaw 350 to 10 passes through 0; the long way would face sideways by now.
    EXPECT_LT(std::abs(object.transform().forward().x), 0.2f);
    // Nineteen of twenty frames: the callback must wait for the very end of the move.
    engine.RunFrames(9);
    EXPECT_EQ(completed, 0);
    engine.RunFrames(1);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(object.transform().position(), glm::vec3(0, 4, -9));
    EXPECT_LT(AngleBetween(object.transform().rotation(), engine::Transform::EulerToQuat({15, 10, 0})),
              0.05f);
    EXPECT_EQ(camera.fieldOfView(), 60.f);  // a preset's field of view is never applied

    controller.CloseUp();
    engine.RunFrames(20);
    EXPECT_EQ(object.transform().position(), glm::vec3(0, 0.8f, -5));
    EXPECT_LT(AngleBetween(object.transform().rotation(), engine::Transform::EulerToQuat({5, 0, 0})), 0.05f);
    // CloseUp was given no callback, and the one from ToStage must not run again.
    EXPECT_EQ(completed, 1);
}

TEST_F(CameraTest, ToMenuCallsBackBeforeReturningAndLeavesTheCameraWhereItIs) {
    object.transform().SetPosition({1, 2, 3});
    std::vector<const char*> order;
    controller.ToMenu([&] { order.push_back("callback"); });
    order.push_back("returned");
    // The callback may be left out. The 30 frames that follow are longer than a half-second move,
    // so a delayed start would be noticed as well.
    controller.ToMenu();
    engine.RunFrames(30);
    EXPECT_EQ(order, (std::vector<const char*>{"callback", "returned"}));
    EXPECT_EQ(object.transform().position(), glm::vec3(1, 2, 3));
}

}  // namespace
