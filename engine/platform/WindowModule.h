#pragma once
// The window, its renderer and audio, kept in a module of their own (chowline-window.so) that only
// a run with a window loads: a headless run never maps SDL, OpenGL, the audio or the font
// libraries.
//
//   auto window = engine::OpenWindow(options);      // loads the module, opens the window
//   engine::Engine engine(window->platform());
//   window->StartRenderer();
//   engine.SetRenderHook([&] { window->Render(engine.scene()); });
//   ...
//   window->StopRenderer();                         // before the window goes
#include <filesystem>
#include <memory>

#include "engine/platform/Devices.h"
#include "engine/platform/Platform.h"

namespace engine {

class Scene;

struct WindowOptions {
    DeviceProfile device = KnownDevices().front();
    // Folder for settings, progress and logs; empty: the user's preference folder.
    std::filesystem::path dataDir;
    int fps = 60;           // the frame limiter; 0 runs uncapped
    float fixedStep = 0.f;  // above 0: every frame lasts this many seconds of game time
    // The game's screen takes the window's shape when it is resized (else it stays the profile's and
    // is letterboxed); see SdlPlatformOptions.
    bool followWindow = false;
};

class Window {
public:
    virtual ~Window() = default;
    virtual Platform& platform() = 0;
    // The renderer on the window's GL context. Throws std::runtime_error when it cannot be made.
    virtual void StartRenderer() = 0;
    virtual void StopRenderer() = 0;
    virtual void Render(const Scene& scene) = 0;
    // Writes what was drawn this frame as a PNG; false (and an error line) when it cannot.
    virtual bool Screenshot(const std::filesystem::path& file) = 0;
};

inline constexpr const char* WindowModuleFile = "chowline-window.so";
inline constexpr const char* WindowModuleEntry = "chowline_open_window";
// The module's entry: opens the window into `out`, or throws std::runtime_error.
using OpenWindowFunction = void(const WindowOptions& options, std::unique_ptr<Window>& out);

// Loads the window module and opens the window. Throws ModuleError when the module cannot be loaded,
// std::runtime_error when no window can be opened (the message says to run with --headless).
std::unique_ptr<Window> OpenWindow(const WindowOptions& options);

}  // namespace engine
