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
    _platform = std::make_unique<engine::SdlPlatform>(po);
    chowline::play::RunOptions run;
    run.seed = options.seed;
    run.autoplay = options.autoplay;
    run.onBuilt = [this](chowline::content::GameContent&) {
        _renderer = std::make_unique<engine::GlRenderer>(*_platform);
        engine::Engine& e = engine::Engine::Get();
        e.SetRenderHook([this, &e] {
            _renderer->Render(e.scene());
            _frame = _renderer->ReadPixels();
        });
    };
    _run = std::make_unique<chowline::play::GameRun>(*_platform, std::move(run));
}

GameInWindow::~GameInWindow() {
    PinLoadedLibraries();
    if (_run) _run->Finish();
    _run.reset();
    _renderer.reset();  // before the platform: it draws with the platform's context
    _platform.reset();
}

const engine::RgbaImage& GameInWindow::Step() {
    _run->Step();
    return _frame;
}

bool GameInWindow::StepUntil(const std::function<bool()>& done, float maxSeconds) {
    const float end = time() + maxSeconds;
    while (time() < end) {
        if (!_run->Step()) return false;
        if (done()) return true;
    }
    return false;
}

void GameInWindow::StepFor(float seconds) {
    const float end = time() + seconds - 1e-4f;
    while (time() < end)
        if (!_run->Step()) return;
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
