/*
 * Builds the platform, the renderer and the game run for a window test and steps the run frame by
 * frame. A render hook decides in each frame whether to draw and read back the pixels: Step asks
 * for it through _drawAll, StepUntil through _drawWhen. Undrawn frames leave _frame as it was.
 */
#include "GameInWindow.h"

#include "TestDisplay.h"
#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#include "game/states/GameState.h"
#include "play/GameRun.h"

namespace window_test {

GameInWindow::GameInWindow(Options options) : _dir(std::make_unique<TempDir>()) {
    TestDisplay::Ensure();
    engine::SdlPlatformOptions po;
    const engine::DeviceProfile* device = engine::FindDevice(options.device);
    if (!device) throw std::invalid_argument("no device profile named " + options.device);
    po.device = *device;
    po.dataDir = _dir->path();
    po.fps = 0;
    po.vsync = false;
    po.audio = false;
    po.fixedStep = options.step;
    po.followWindow = options.followWindow;
    _step = options.step;
    _platform = std::make_unique<engine::SdlPlatform>(po);
    chowline::play::RunOptions run;
    run.seed = options.seed;
    run.autoplay = options.autoplay;
    run.contentDir = options.content;
    run.reloadKey = run.watch = options.reload;
    // The renderer needs the platform, and the hook needs the engine, so both are set up in this
    // callback once the run has built them.
    run.onBuilt = [this](chowline::content::GameContent&) {
        _renderer = std::make_unique<engine::GlRenderer>(*_platform);
        engine::Engine& e = engine::Engine::Get();
        e.SetRenderHook([this, &e] {
            // Drawing and reading back is most of a frame's cost: only frames a test looks at.
            if (!_drawAll && !(_drawWhen && _drawWhen())) return;
            _renderer->Render(e.scene());
            _frame = _renderer->ReadPixels();
        });
    };
    _run = std::make_unique<chowline::play::GameRun>(*_platform, std::move(run));
}

GameInWindow::~GameInWindow() {
    PinLoadedLibraries();
    if (_run) _run->Finish();
    // The hook uses _renderer, so the run that steps the frames goes first.
    _run.reset();
    _renderer.reset();  // before the platform: it draws with the platform's context
    _platform.reset();
}

const engine::RgbaImage& GameInWindow::Step() {
    _drawAll = true;
    _run->Step();
    _drawAll = false;
    return _frame;
}

bool GameInWindow::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    const float end = time() + maxSeconds;
    // The hook calls `done` during the frame and the loop calls it again afterwards, so it must
    // bear two calls a frame.
    _drawWhen = done;
    bool reached = false;
    while (!reached && time() < end && _run->Step()) reached = done();
    _drawWhen = nullptr;
    return reached;
}

void GameInWindow::StepFor(float seconds) {
    // Half a step of slack keeps float rounding from adding or dropping a frame. For 1 s at 1/60
    // the end lies 59.5 steps ahead: the loop plays 59 frames undrawn and the final Step draws the
    // 60th.
    const float end = time() + seconds - 0.5f * _step;
    while (time() + _step < end)
        if (!_run->Step()) return;
    Step();
}

chowline::content::GameContent& GameInWindow::content() {
    return _run->content();
}
chowline::GameState& GameInWindow::gameScreen() {
    return content().gameScreen();
}
chowline::GameLoopState* GameInWindow::Current() {
    return gameScreen().States().Current();
}
float GameInWindow::time() const {
    return engine::Engine::Get().clock().time();
}

}  // namespace window_test
