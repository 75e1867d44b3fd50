#pragma once
// The browser backend (emscripten): a WebGL 2 context on the page's canvas, which fills the visual
// viewport at the device pixel ratio; touch and mouse as pointer button 0 (the first finger down is
// the pointer); Esc and Space from a keyboard; the safe area from CSS env(safe-area-inset-*); a hidden
// page as going to the background; sound through Web Audio (web_audio.js), started by the
// first touch, click or key as browsers require; vibration where navigator.vibrate exists; links in a
// new browsing context without an opener; the data folder in IndexedDB (web_data.js).
//
// The browser owns the loop: the page calls one frame per animation frame, in which the game runs
// BeginFrame ... EndFrame like on the other backends. The game's screen is the canvas in device
// pixels, so its size may change between frames (rotation, resize, browser bars).
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/platform/RenderSurface.h"

namespace engine {

struct WebPlatformOptions {
    std::string canvas = "#canvas";  // CSS selector of the canvas
    // Where the page mounted the IndexedDB-backed data folder (web_data.js).
    std::filesystem::path dataDir = "/data";
    bool audio = true;
    // When above 0, every frame lasts this many seconds of game time whatever the real clock says
    // (tests and demos that must play the same on a slow machine).
    float fixedStep = 0.f;
    // The most device pixels drawn per CSS pixel. A phone's third pixel per CSS pixel costs more
    // than half its frame time in fill and buys nothing at arm's length; the page scales the canvas
    // up. The interface is laid out in these pixels, so its lines and letters stay crisp.
    float maxPixelRatio = 2.f;
};

class WebPlatform : public Platform, public RenderSurface {
public:
    // Throws std::runtime_error when the canvas has no WebGL 2.
    explicit WebPlatform(WebPlatformOptions options = {});
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    bool BeginFrame() override;
    float FrameDelta() override;
    // Writes the data folder back to IndexedDB when a save changed it; the browser presents the
    // frame when the animation frame returns.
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

    glm::ivec2 DrawableSize() const override;
    PixelRect Viewport() const override;
    float DrawableScale() const override { return 1.f; }
    bool IsGles() const override { return true; }

    // "running", "suspended" (until the first touch, click or key) or "none"; and the music loop.
    std::string AudioState() const;
    bool MusicPlaying() const;

    // Milliseconds from the page's start to the first frame the game drew, once it has.
    std::optional<double> FirstFrameMs() const;

    // Hands the loop to the browser: `frame` runs once per animation frame until it returns false.
    // Returns at once; main() may return after it (the page keeps the game alive).
    void RunLoop(std::function<bool()> frame);
    // Called inside the event when the page is hidden (another tab or app, the screen off) or goes
    // (pagehide): it may never run again, so only quick work (a beacon).
    void OnHidden(std::function<void()> handler);
    // A setting the page passed the game in Module.chowlineOptions (from its address's query, such as
    // ?autoplay=1&seed=3); empty when it passed none of that name.
    static std::string PageOption(const std::string& name);
    // What the page's window.Module.chowlineState() answers (a JSON text): for the browser tests and
    // for looking at a running game from the browser's console.
    void ExposeState(std::function<std::string()> state);
    // Shows `message` on the page in place of the game (the page's fatal-error box).
    static void ShowFatalError(const std::string& message);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
