// A real mouse press, drag and release sent to the test display with xdotool reaches the platform's
// pointer with the right flags, in logical pixels from the bottom left.
#include <SDL.h>
#include <unistd.h>

#include <functional>

#include "WindowFixture.h"

namespace window_test {
namespace {

class PointerTest : public WindowFixture {
protected:
    void SetUp() override {
        title = "Chowline pointer test " + std::to_string(getpid());
        options.title = title;
        WindowFixture::SetUp();
        options.fps = 120;  // frames while X delivers the events; the limiter sleeps between them
        platform->SetFps(options.fps);
    }
    // xdotool acting on our window, found by its title (waiting until it is mapped).
    void Xdotool(std::vector<std::string> actions) {
        std::vector<std::string> argv = {"xdotool", "search", "--sync", "--name", title};
        argv.insert(argv.end(), actions.begin(), actions.end());
        ASSERT_EQ(RunProgram(argv), 0) << "xdotool failed (is the xdotool package installed?)";
    }
    // Runs frames until `done` holds for the frame's pointer; returns that pointer state.
    template <class F>
    engine::PointerState FrameUntil(F done) {
        for (int i = 0; i < 600; ++i) {
            Frame();
            if (done(platform->Pointer())) return platform->Pointer();
        }
        ADD_FAILURE() << "the pointer event never arrived";
        return platform->Pointer();
    }

    std::string title;
};

TEST_F(PointerTest, PressDragAndReleaseReachThePointer) {
    Frame();
    Xdotool({"mousemove", "--window", "%1", "100", "200", "mousedown", "1"});
    auto press = FrameUntil([](const engine::PointerState& p) { return p.down; });
    EXPECT_TRUE(press.held);
    EXPECT_FALSE(press.up);
    // Window pixel (100, 200) from the top left is the pixel centre (100.5, 1170 - 200.5) of the screen.
    EXPECT_FLOAT_EQ(press.position.x, 100.5f);
    EXPECT_FLOAT_EQ(press.position.y, 969.5f);

    Frame();
    EXPECT_FALSE(platform->Pointer().down) << "down lasts one frame";
    EXPECT_TRUE(platform->Pointer().held);

    Xdotool({"mousemove", "--window", "%1", "300", "700"});
    auto drag = FrameUntil([](const engine::PointerState& p) { return p.position.x == 300.5f; });
    EXPECT_TRUE(drag.held);
    EXPECT_FALSE(drag.down);
    EXPECT_FALSE(drag.up);
    EXPECT_FLOAT_EQ(drag.position.y, 469.5f);

    Xdotool({"mouseup", "1"});
    auto release = FrameUntil([](const engine::PointerState& p) { return p.up; });
    EXPECT_FALSE(release.held);
    EXPECT_FALSE(release.down);
    EXPECT_FLOAT_EQ(release.position.x, 300.5f);
    Frame();
    EXPECT_FALSE(platform->Pointer().up) << "up lasts one frame";
}

// Events as SDL queues them from the device, with no device state behind them.
void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 77;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
void PushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}
void PushMouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// A press whose release the window never gets (the finger's lift or the mouse button's release
// went elsewhere) must not leave the pointer held for good: the next press would never read as one.
TEST_F(PointerTest, APressWhoseReleaseIsLostEndsAndTheNextPressCounts) {
    Frame();
    struct Case {
        const char* what;
        std::function<void()> press, loseRelease, nextPress;
        bool releasedAtLoss;  // the loss itself ends the press (it is seen)
    };
    const Case cases[] = {
        {"a finger lifted elsewhere, then a new finger", [] { PushFinger(SDL_FINGERDOWN, 1, 0.5f, 0.8f); },
         [] {}, [] { PushFinger(SDL_FINGERDOWN, 2, 0.4f, 0.7f); }, false},
        {"a finger down when the window loses focus", [] { PushFinger(SDL_FINGERDOWN, 3, 0.5f, 0.8f); },
         [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
         [] { PushFinger(SDL_FINGERDOWN, 3, 0.4f, 0.7f); }, true},
        {"the mouse held when the window loses focus", [] { PushMouseButton(SDL_MOUSEBUTTONDOWN, 200, 300); },
         [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
         [] { PushMouseButton(SDL_MOUSEBUTTONDOWN, 210, 300); }, true},
        {"the mouse held when the window is minimised",
         [] { PushMouseButton(SDL_MOUSEBUTTONDOWN, 200, 300); },
         [] { PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); },
         [] { PushMouseButton(SDL_MOUSEBUTTONDOWN, 210, 300); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.press();
        Frame();
        ASSERT_TRUE(platform->Pointer().down);
        Frame();
        ASSERT_TRUE(platform->Pointer().held);
        c.loseRelease();
        Frame();
        EXPECT_EQ(platform->Pointer().up, c.releasedAtLoss);
        EXPECT_EQ(platform->Pointer().held, !c.releasedAtLoss);
        c.nextPress();
        bool pressed = false;
        for (int i = 0; i < 3 && !pressed; ++i) {
            Frame();
            pressed = platform->Pointer().down;
        }
        EXPECT_TRUE(pressed) << "the next press never read as a press";
        EXPECT_TRUE(platform->Pointer().held);
        // Lift whatever is down, so the next case starts with the pointer up.
        PushFinger(SDL_FINGERUP, 1, 0.f, 0.f);
        PushFinger(SDL_FINGERUP, 2, 0.f, 0.f);
        PushFinger(SDL_FINGERUP, 3, 0.f, 0.f);
        PushMouseButton(SDL_MOUSEBUTTONUP, 0, 0);
        Frame();
        Frame();
        ASSERT_FALSE(platform->Pointer().held);
    }
}

}  // namespace
}  // namespace window_test
