// A window resized to another shape: with the screen following the window, the game's screen, its
// camera and its interface are laid out again for the new shape, and the buttons of the play screen
// and the pause menu stay inside the window, apart, and round where they are drawn round. Without it
// (reproducible runs), the screen stays the device's and is letterboxed into the window.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "GameInWindow.h"
#include "RunningProgram.h"
#include "TestDisplay.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/states/GameState.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "play/UiElements.h"
#include "support/TempDir.h"

namespace window_test {
namespace {

using chowline::PauseState;
using chowline::PlayState;
using chowline::play::UiElement;

// Resizes the game's window and plays frames until the platform has seen the new size.
void ResizeTo(GameInWindow& game, glm::ivec2 size) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, size.x, size.y);
    ASSERT_TRUE(game.StepUntil([&] { return game.platform().WindowSize() == size; }, 5.f))
        << "the window did not become " << size.x << "x" << size.y;
    game.StepFor(0.3f);  // panels that slide or fade settle
}

template <class T>
void SettleIn(GameInWindow& game) {
    ASSERT_TRUE(game.StepUntil([&] { return game.IsCurrent<T>(); }, 60.f));
    game.StepFor(0.5f);
}

std::string Describe(const UiElement& e) {
    return e.name + " [" + std::to_string(e.rect.x) + ", " + std::to_string(e.rect.y) + ", " +
           std::to_string(e.rect.width) + " x " + std::to_string(e.rect.height) + "]";
}

// Overlap of two rects in pixels along each side; both above `slack` means they overlap.
bool Overlap(const engine::PixelRect& a, const engine::PixelRect& b, float slack) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > slack && h > slack;
}

// The interface on top fits the screen, no two of its elements overlap, and every round button takes
// presses over its whole disc and not past it.
void ExpectTheInterfaceFits(GameInWindow& game, const char* screen) {
    engine::Scene& scene = engine::Engine::Get().scene();
    const glm::vec2 size(game.platform().ScreenSize());
    const auto elements = chowline::play::VisibleUiElements(scene);
    const auto buttons = std::count_if(elements.begin(), elements.end(),
                                       [](const UiElement& e) { return e.kind == UiElement::Kind::Button; });
    EXPECT_GT(buttons, 0) << screen;
    constexpr float slack = 0.5f;  // rounding of the layout
    for (const UiElement& e : elements) {
        EXPECT_GE(e.rect.x, -slack) << screen << ": " << Describe(e);
        EXPECT_GE(e.rect.y, -slack) << screen << ": " << Describe(e);
        EXPECT_LE(e.rect.x + e.rect.width, size.x + slack) << screen << ": " << Describe(e);
        EXPECT_LE(e.rect.y + e.rect.height, size.y + slack) << screen << ": " << Describe(e);
    }
    for (size_t i = 0; i < elements.size(); ++i)
        for (size_t j = i + 1; j < elements.size(); ++j)
            EXPECT_FALSE(Overlap(elements[i].rect, elements[j].rect, slack))
                << screen << ": " << Describe(elements[i]) << " overlaps " << Describe(elements[j]);
    int round = 0;
    for (const engine::ui::Button* b : scene.FindObjectsOfType<engine::ui::Button>()) {
        if (!b->IsInteractable() || b->hitShape != engine::ui::HitShape::Circle) continue;
        ++round;
        const engine::PixelRect r = b->HitRect();
        const std::string name = b->gameObject().name();
        EXPECT_NEAR(r.width, r.height, 1.f) << screen << ": " << name << " takes presses in an ellipse";
        const glm::vec2 centre(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
        const float radius = std::min(r.width, r.height) * 0.5f;
        for (glm::vec2 direction : {glm::vec2(1, 0), glm::vec2(0, 1), glm::vec2(-0.7071f, -0.7071f)}) {
            EXPECT_TRUE(b->HitTest(centre + direction * radius * 0.95f)) << screen << ": " << name << " rim";
            EXPECT_FALSE(b->HitTest(centre + direction * radius * 1.1f))
                << screen << ": " << name << " past it";
        }
    }
    EXPECT_GT(round, 0) << screen << ": no round button";
}

struct Shape {
    const char* name;
    glm::ivec2 window;
};

void PrintTo(const Shape& shape, std::ostream* out) {
    *out << shape.name << " " << shape.window.x << "x" << shape.window.y;
}

class FollowingWindow : public ::testing::TestWithParam<Shape> {};

TEST_P(FollowingWindow, TheScreenAndItsInterfaceTakeTheWindowsShape) {
    const Shape& shape = GetParam();
    GameInWindow game({.autoplay = false, .followWindow = true});
    SettleIn<PlayState>(game);
    // The window opened at the device's size: the device's screen, as a fixed run has it.
    ASSERT_EQ(game.platform().ScreenSize(), glm::ivec2(540, 1170));
    ResizeTo(game, shape.window);
    // The window shows the phone's screen one pixel a point, so the screen is the window's size.
    ASSERT_EQ(game.platform().ScreenSize(), shape.window);
    EXPECT_EQ(game.platform().Viewport(), (engine::PixelRect{0, 0, static_cast<float>(shape.window.x),
                                                             static_cast<float>(shape.window.y)}));
    const engine::Camera* camera = engine::Camera::main(engine::Engine::Get().scene());
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->aspect(),
                    static_cast<float>(shape.window.x) / static_cast<float>(shape.window.y));
    ExpectTheInterfaceFits(game, "play");
    game.gameScreen().States().Execute<PauseState>();
    SettleIn<PauseState>(game);
    ExpectTheInterfaceFits(game, "pause");
    // Back at the opening size, the device's screen again.
    ResizeTo(game, {540, 1170});
    EXPECT_EQ(game.platform().ScreenSize(), glm::ivec2(540, 1170));
    ExpectTheInterfaceFits(game, "pause, back at the opening size");
}

INSTANTIATE_TEST_SUITE_P(Shapes, FollowingWindow,
                         ::testing::Values(Shape{"wider", {600, 900}}, Shape{"shorter", {540, 760}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FixedScreenWindow, AResizedWindowLetterboxesTheDevicesScreen) {
    GameInWindow game({.autoplay = false});
    SettleIn<PlayState>(game);
    ResizeTo(game, {600, 900});
    EXPECT_EQ(game.platform().ScreenSize(), glm::ivec2(540, 1170));
    EXPECT_EQ(game.platform().SafeArea(), (engine::PixelRect{0, 0, 540, 1170}));
    // 900 / 1170 of the screen, centred: bars left and right.
    const engine::PixelRect viewport = game.platform().Viewport();
    EXPECT_FLOAT_EQ(viewport.height, 900.f);
    EXPECT_NEAR(viewport.x, (600.f - viewport.width) * 0.5f, 1.f);
}

// The game's executable follows the window in a plain run only; a run given a device (or another
// option of a reproducible run) keeps the device's screen.
TEST(WindowShapeRun, OnlyAPlainWindowRunFollowsItsWindow) {
    struct Case {
        std::vector<std::string> options;
        const char* expected;  // the line the resize logs
    };
    const Case cases[] = {
        {{}, "Screen 600x800 for a window of 600x800"},
        {{"--device", "phone"}, "Window 600x800 letterboxes the 540x1170 screen"},
        {{"--seed", "3"}, "Window 600x800 letterboxes the 540x1170 screen"},
    };
    std::vector<std::string> env = {"DISPLAY=" + TestDisplay::Ensure(), "SDL_VIDEODRIVER=x11",
                                    "SDL_AUDIODRIVER=dummy"};
#if defined(__SANITIZE_ADDRESS__)
    env.push_back("ASAN_OPTIONS=detect_leaks=0");  // the X and Mesa libraries' own (see LeakChecks.cpp)
#endif
    for (const Case& c : cases) {
        TempDir dir;
        std::vector<std::string> argv = {CHOWLINE_BINARY, "--data-dir", (dir.path() / "data").string()};
        argv.insert(argv.end(), c.options.begin(), c.options.end());
        Running game(argv, env);
        ASSERT_TRUE(game.WaitFor("First frame presented", 60.0)) << game.output;
        ASSERT_EQ(RunProgram({"xdotool", "search", "--sync", "--name", "Chowline", "windowsize", "%1", "600",
                              "800"}),
                  0)
            << "xdotool failed (is the xdotool package installed?)";
        EXPECT_TRUE(game.WaitFor(c.expected, 30.0)) << game.output;
        // And not the other way.
        const char* other = c.options.empty() ? "letterboxes" : "Screen 600x800";
        EXPECT_EQ(game.output.find(other), std::string::npos) << game.output;
    }
}

}  // namespace
}  // namespace window_test
