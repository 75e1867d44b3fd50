/*
 * Plays pointer presses, moves and releases into a PlayerInput and checks the order of its events
 * and the offsets it reports. SetUp places a main camera and subscribes to the three events, which
 * write to one journal so that their order can be compared. Tests name points in the world,
 * PixelOf turns them into screen pixels, and Step runs a frame and then OnUpdate, so pointer state
 * has to be set before Step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "game/input/PlayerInput.h"

using namespace chowline;

namespace {

class PlayerInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& eye = engine.scene().CreateObject("Camera");
        eye.transform().SetPosition({0.f, 1.f, -10.f});  // looking along +z at the plane z = 0
        camera = &eye.AddComponent<engine::Camera>();
        camera->SetMain(true);
        input.HoldStart.Subscribe([this] { journal.push_back("start"); });
        input.HoldEnd.Subscribe([this] { journal.push_back("end"); });
        input.PositionChange.Subscribe([this](glm::vec3 offset) {
            journal.push_back("move");
            offsets.push_back(offset);
        });
        engine.Frame();  // the input starts and takes the main camera
    }
    glm::vec2 PixelOf(glm::vec3 world) const { return glm::vec2(camera->WorldToScreenPoint(world)); }
    void Step() {
        engine.Frame();
        input.OnUpdate();
    }

    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    engine::Camera* camera = nullptr;
    // Created with the fixture, before SetUp adds the camera; the first frame must therefore come
    // after the camera is made main.
    PlayerInput& input = engine.scene().CreateObject("Input").AddComponent<PlayerInput>();
    std::vector<std::string> journal;
    std::vector<glm::vec3> offsets;
};

// The points go to pixels and back to the plane, so exact equality can't be expected.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(PlayerInputTest, DragReportsOffsetsOnThePlaneFromThePressPoint) {
    platform.PointerDown(PixelOf({0.3f, 1.2f, 0.f}));
    Step();
    platform.PointerMove(PixelOf({0.8f, 1.0f, 0.f}));
    Step();
    Step();  // held without moving: the same offset from the press point, not from the last frame
    platform.PointerUp();
    Step();
    platform.PointerMove(PixelOf({-0.5f, 0.f, 0.f}));
    Step();  // idle: nothing

    EXPECT_EQ(journal, (std::vector<std::string>{"start", "move", "move", "move", "end"}));
    ASSERT_EQ(offsets.size(), 3u);
    // The press frame itself reports a move, with a zero offset. The next is (0.8 - 0.3, 1.0 -
    // 1.2) = (0.5, -0.2), and the release frame adds none.
    ExpectNear(offsets[0], {0.f, 0.f, 0.f});
    ExpectNear(offsets[1], {0.5f, -0.2f, 0.f});
    ExpectNear(offsets[2], {0.5f, -0.2f, 0.f});
}

TEST_F(PlayerInputTest, PressAndReleaseInOneFrameReportAMoveOnlyWhileStillHeld) {
    struct Case {
        bool held;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{false, {"start", "end"}}, Case{true, {"start", "move", "end"}}}) {
        journal.clear();
        platform.SetNextPointer(
            {.down = true, .held = c.held, .up = true, .position = PixelOf({0.f, 1.f, 0.f})});
        Step();
        EXPECT_EQ(journal, c.expected) << "held " << c.held;
        // Brings the pointer back to rest, so that the next case starts with a new press.
        platform.PointerUp();
        Step();
    }
}

}  // namespace
