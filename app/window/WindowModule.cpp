// The window module (chowline-window.so): the SDL window with its OpenGL renderer and audio behind
// engine::Window. The executable loads it for a run with a window; its engine symbols bind to the
// executable's engine.
#include "engine/platform/WindowModule.h"

#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"

namespace {

engine::SdlPlatformOptions PlatformOptions(const engine::WindowOptions& o) {
    engine::SdlPlatformOptions po;
    po.device = o.device;
    po.dataDir = o.dataDir;
    po.fps = o.fps;
    po.fixedStep = o.fixedStep;
    po.followWindow = o.followWindow;
    return po;
}

class SdlWindow : public engine::Window {
public:
    explicit SdlWindow(const engine::WindowOptions& options) : _platform(PlatformOptions(options)) {}
    ~SdlWindow() override { _renderer.reset(); }  // before the platform: it draws with its context

    engine::Platform& platform() override { return _platform; }
    void StartRenderer() override {
        engine::GlRendererOptions options;
        // The shader programs linked in one run are loaded by the next from the data folder.
        if (!_platform.DataDir().empty()) options.programCache = _platform.DataDir() / "shader-cache";
        _renderer = std::make_unique<engine::GlRenderer>(_platform, std::move(options));
    }
    void StopRenderer() override { _renderer.reset(); }
    void Render(const engine::Scene& scene) override {
        if (_renderer) _renderer->Render(scene);
    }
    bool Screenshot(const std::filesystem::path& file) override {
        return _renderer && _renderer->Screenshot(file);
    }

private:
    engine::SdlPlatform _platform;
    std::unique_ptr<engine::GlRenderer> _renderer;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void chowline_open_window(
    const engine::WindowOptions& options, std::unique_ptr<engine::Window>& out) {
    out = std::make_unique<SdlWindow>(options);
}
