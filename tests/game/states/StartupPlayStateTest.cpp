#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/states/StatesFixture.h"

using namespace states_test;

namespace {

TEST_F(StatesTest, ALevelStartsWithTheStartupWorkAfterAQuarterSecondAndPlayAfterHalfASecond) {
    engine::Log::Capture log;
    belt->SetTextureOffset(engine::Material::MainTex, {0.3f, 0.6f});
    GameObject& hint = Object("StartupHint");
    EnterGame();
    EXPECT_EQ(Current(), &Panel<StartupState>());

    Frames(14);
    EXPECT_FALSE(field->gameObject().activeSelf());
    EXPECT_EQ(Current(), &Panel<StartupState>());
    Frames(1);  // 0.25 s: the startup state's own work
    EXPECT_TRUE(field->gameObject().activeSelf());
    EXPECT_EQ(BeltOffset(), glm::vec2(0.f));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "<color=blue>Level 1 started</color>"));
    EXPECT_EQ(Current(), &Panel<PlayState>());
    EXPECT_TRUE(Panel<PlayState>().gameObject().activeSelf());

    Frames(5);
    head->Eat(Food(10));  // a bite before the session has started
    Frames(9);
    EXPECT_EQ(head->Weight(), 10);
    EXPECT_EQ(Label("Level").text(), "");
    EXPECT_TRUE(Panel<StartupState>().gameObject().activeSelf());
    Frames(1);  // 0.5 s: Game.Startup as the startup state is left, then play's own work
    EXPECT_EQ(head->Weight(), 0);
    EXPECT_FALSE(Panel<StartupState>().gameObject().activeSelf());
    EXPECT_EQ(Label("Level").text(), "Level\n1");

    Frames(15);  // the camera's half-second move, started at 0.25 s, is over
    glm::vec3 eye = camera->transform().position();
    EXPECT_NEAR(eye.z, stage.Position.z, 1e-4f);
    EXPECT_NEAR(eye.y, stage.Position.y, 1e-4f);

    Frames(164);  // the hint goes 3 s after play's entry work
    EXPECT_TRUE(hint.activeSelf());
    Frames(1);
    EXPECT_FALSE(hint.activeSelf());
}

TEST_F(StatesTest, APauseStopsTheFieldWhenPlaySlidesOutAndTheHintStillHidesOnTime) {
    GameObject& hint = Object("StartupHint");
    const size_t idle = input->PositionChange.Count();
    EnterGame();
    Frames(60);
    EXPECT_EQ(input->PositionChange.Count(), idle + 1);
    ButtonOf<PauseMenuButton>().Hit();
    EXPECT_EQ(Current(), &Panel<PauseState>());

    std::vector<float> scroll;  // the belt's offset after frames 61 to 76
    for (int i = 0; i < 16; ++i) {
        Frames(1);
        scroll.push_back(BeltOffset().y);
    }
    EXPECT_NE(scroll[14], scroll[13]) << "the field runs through play's slide-out";
    EXPECT_EQ(scroll[15], scroll[14]) << "and stands still once it has ended";
    EXPECT_FALSE(Panel<PlayState>().gameObject().activeSelf());
    EXPECT_EQ(input->PositionChange.Count(), idle) << "play's drag handler left with it";

    ButtonOf<ContinueGameButton>().Hit();
    EXPECT_EQ(Current(), &Panel<PlayState>());
    Frames(15);
    EXPECT_EQ(input->PositionChange.Count(), idle + 1);
    Frames(118);  // frame 209: 3 s after the first play entry, less a frame
    EXPECT_TRUE(hint.activeSelf());
    Frames(1);
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_NE(BeltOffset().y, scroll[15]);
}

TEST_F(StatesTest, DragSteersTheHeadSidewaysFromWhereTheHoldBeganWithinMinusOneToOne) {
    EnterGame();
    Frames(45);  // playing, and the camera has reached the play view
    engine::Camera& eye = *engine::Camera::main();
    auto pixel = [&](glm::vec3 world) { return glm::vec2(eye.WorldToScreenPoint(world)); };
    struct Case {
        float dx, dy, x;
    };
    for (Case c : {Case{3.f, 1.f, 1.f}, Case{-3.f, 0.f, -1.f}, Case{0.2f, 2.f, 0.7f}, Case{0.f, 3.f, 0.5f}}) {
        SCOPED_TRACE(c.dx);
        head->transform().SetPosition({0.5f, 0.3f, 2.f});
        platform.PointerDown(pixel({0.f, 1.f, 0.f}));
        Frames(1);
        platform.PointerMove(pixel({c.dx, 1.f + c.dy, 0.f}));
        Frames(1);
        glm::vec3 at = head->transform().position();
        EXPECT_NEAR(at.x, c.x, 1e-4f);
        EXPECT_FLOAT_EQ(at.y, 0.3f);
        EXPECT_FLOAT_EQ(at.z, 2.f);
        platform.PointerUp();
        Frames(1);
    }
    EXPECT_THROW(Panel<PlayState>().SetDisplayDelay(-1.f), std::invalid_argument);
    EXPECT_FLOAT_EQ(Panel<PlayState>().DisplayDelay(), 3.f);
}

TEST_F(StatesTest, AHoldBegunBeforePlayListensKeepsTheHeadAtItsHeightAndDepth) {
    EnterGame();
    Frames(20);  // the start-up slide: the play state's drag handlers are not subscribed yet
    engine::Camera& eye = *engine::Camera::main();
    auto pixel = [&](glm::vec3 world) { return glm::vec2(eye.WorldToScreenPoint(world)); };
    platform.PointerDown(pixel({0.f, 1.f, 0.f}));
    Frames(25);  // play is listening now; the press it missed is still held
    platform.PointerMove(pixel({0.4f, 1.f, 0.f}));
    Frames(2);
    glm::vec3 at = head->transform().position();
    EXPECT_FLOAT_EQ(at.y, 0.3f);
    EXPECT_FLOAT_EQ(at.z, 2.f);
}

}  // namespace
