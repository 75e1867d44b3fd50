#pragma once
// The window backend: an SDL2 window in portrait with an OpenGL ES 3.0 context (OpenGL 3.3 core
// where ES is missing), the real clock with a sleeping frame limiter, mouse and touch as pointer
// button 0, audio through SDL2_mixer and rumble where the device has a motor.
//
// The game starts with the device profile's screen (size, density, safe area); the window shows it
// scaled down when the display is smaller. When the window is resized, the screen either stays the
// profile's and is letterboxed into the new shape (the default: runs that must come out the same),
// or, with followWindow, takes the window's shape so that the interface is laid out again for it.
// One SdlPlatform at a time; a renderer using its GL context must be destroyed before it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Devices.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RenderSurface.h"

namespace engine {

struct SdlPlatformOptions {
    DeviceProfile device = KnownDevices().front();
    // Folder for settings, progress and logs; empty: the user's preference folder that SDL names.
    std::filesystem::path dataDir;
    // Frames per second the limiter keeps to (it sleeps, never spins); 0 runs uncapped.
    int fps = 60;
    // Waits for the display's refresh on swap where the driver supports it.
    bool vsync = true;
    // Tries an OpenGL ES 3.0 context first; off, desktop OpenGL 3.3 core only.
    bool allowGles = true;
    // Opens the audio device; off, or without a device, the game is silent.
    bool audio = true;
    std::string title = "Chowline";
    // When above 0, every frame lasts this many seconds of game time whatever the real clock says
    // (scripted and recorded runs, screenshots at exact game times, fast window tests).
    float fixedStep = 0.f;
    // The game's screen follows the window's shape: a resized window gives a screen of the window's
    // size at the scale the window opened with (logical pixels per window point), the profile's
    // density, and the profile's safe-area insets from each edge. Off, the screen is always the
    // profile's and a resized window letterboxes it.
    bool followWindow = false;
};

class SdlPlatform : public Platform, public RenderSurface {
public:
    // Throws std::runtime_error when no window can be opened (no display, no GL); the message says to
    // run with --headless.
    explicit SdlPlatform(SdlPlatformOptions options = {});
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    bool BeginFrame() override;
    float FrameDelta() override;
    // Presents the frame, then sleeps to keep the frame rate.
    void EndFrame() override;

    glm::ivec2 ScreenSize() const override;
    float Dpi() const override;
    PixelRect SafeArea() const override;
    const PointerState& Pointer() const override;
    bool KeyDown(Key key) const override;
    bool WentToBackground() const override;
    bool OpenUrl(const std::string& url) override;
    std::string DeviceId() override;
    std::filesystem::path DataDir() const override;
    const WallClock& Wall() const override;
    void PlaySound(SoundId id) override;
    void SetMusic(bool playing) override;
    void Vibrate() override;
    bool HasWindow() const override { return true; }

    // --- for the renderer, the app and tests ---
    // The window's size in SDL points, and its drawable size in pixels (larger on high-density
    // screens).
    glm::ivec2 WindowSize() const;
    glm::ivec2 DrawableSize() const override;
    // Where the logical screen is drawn, in drawable pixels (origin bottom left).
    PixelRect Viewport() const override;
    // Drawable pixels per logical screen pixel.
    float DrawableScale() const override;
    // True for an OpenGL ES context, false for desktop OpenGL core.
    bool IsGles() const override;
    bool HasAudio() const;
    bool MusicPlaying() const;
    void SetFps(int fps);
    // Seconds from process start to the first presented frame, once it has been presented.
    std::optional<double> FirstFrameSeconds() const;

private:
    // Raises LinkFailed for links whose opener has reported a failure since the last frame.
    void ReportLateLinkFailures();
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
