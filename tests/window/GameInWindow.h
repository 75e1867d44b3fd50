#pragma once
// The whole game in this test process, in a real window on the test display: a run stepped one frame
// at a time on a fixed game-time step, whose frames can be read back as they are drawn. Tests look
// at the game's own objects (the current in-game state, a label's rect) and at the pixels together.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/PngFile.h"
#include "support/TempDir.h"

namespace engine {
class GlRenderer;
class SdlPlatform;
}  // namespace engine

namespace chowline {
class GameLoopState;
class GameState;
namespace content {
class GameContent;
}
namespace play {
class GameRun;
}
}  // namespace chowline

namespace window_test {

class GameInWindow {
public:
    struct Options {
        std::string device = "phone";
        bool autoplay = true;
        unsigned seed = 3;
        float step = 1.f / 60.f;
        std::filesystem::path content{};  // empty: the shipped content
        bool reload = false;              // F5 and changed content files reload it, as with --watch
        bool followWindow = false;        // the screen takes the window's shape when it is resized
    };
    explicit GameInWindow(Options options);
    ~GameInWindow();
    GameInWindow(const GameInWindow&) = delete;
    GameInWindow& operator=(const GameInWindow&) = delete;

    // Plays one frame and hands back what it drew (read back before it was presented).
    const engine::RgbaImage& Step();
    // Plays frames until `done` holds after one (true; frame() is that frame), or `maxSeconds` of
    // game time pass (false). Only the frame in which `done` holds is drawn.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds);
    // Plays `seconds` of game time; only the last frame is drawn.
    void StepFor(float seconds);
    // The last frame drawn.
    const engine::RgbaImage& frame() const { return _frame; }

    chowline::content::GameContent& content();
    chowline::GameState& gameScreen();
    // The current in-game state, or null before the first level starts.
    chowline::GameLoopState* Current();
    template <class T>
    bool IsCurrent() {
        return dynamic_cast<T*>(Current()) != nullptr;
    }
    float time() const;
    engine::SdlPlatform& platform() { return *_platform; }
    chowline::play::GameRun& run() { return *_run; }

private:
    std::unique_ptr<TempDir> _dir;
    std::unique_ptr<engine::SdlPlatform> _platform;
    std::unique_ptr<engine::GlRenderer> _renderer;
    std::unique_ptr<chowline::play::GameRun> _run;
    engine::RgbaImage _frame;
    float _step = 0.f;
    bool _drawAll = false;
    std::function<bool()> _drawWhen;
};

}  // namespace window_test
