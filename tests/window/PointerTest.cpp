// A real mouse press, drag and release sent to the test display with xdotool reaches the platform's
// pointer with the right flags, in logical pixels from the bottom left.
#include <unistd.h>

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

}  // namespace
}  // namespace window_test
