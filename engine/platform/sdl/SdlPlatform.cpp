#include "engine/platform/sdl/SdlPlatform.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessClock.h"
#include "engine/core/Text.h"
#include "engine/platform/PointerTracker.h"
#include "engine/platform/sdl/LibraryMessages.h"
#include "engine/platform/sdl/ScreenFit.h"
#include "engine/platform/sdl/SdlAudio.h"
#include "engine/platform/sdl/SdlHandles.h"
#include "engine/platform/sdl/SdlHaptics.h"
#include "engine/platform/sdl/UrlOpener.h"

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr float MaxFrameDelta = 0.1f;  // a stall (a drag of the window, a breakpoint) is not a leap

// SDL's error text is read when this is called, so it belongs straight after the failing SDL call,
// before another call can replace the text.
std::runtime_error NoWindowError(const std::string& what) {
    return std::runtime_error(sdl::WithSdlError(what) +
                              ". No usable display was found; run with --headless to play without a window.");
}

// SDL's drivers that show no window.
bool IsInvisibleVideoDriver(const std::string& driver) {
    return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::string NoDisplayMessage(const std::string& driver) {
    return "No display to open the game window on (neither DISPLAY nor WAYLAND_DISPLAY is set, so SDL "
           "picked its \"" +
           driver +
           "\" video driver, which shows nothing). Run with --headless to play without a window, or "
           "under a virtual display: xvfb-run -a -s \"-screen 0 600x1200x24\" chowline";
}

void SetGlAttributes(bool gles) {
    // The attributes are global to SDL and outlast a failed try, so the second try starts again
    // from the defaults. They must be set before the window is created, because its pixel format
    // is chosen from them.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Returns an empty path on failure, which DeviceId reads as having nowhere to keep an id. SDL
// allocates the string, so it is copied before SDL_free releases it.
std::filesystem::path PreferenceFolder() {
    char* path = SDL_GetPrefPath("Chowline", "Chowline");
    if (!path) {
        Log::Error(
            sdl::WithSdlError("No data folder for settings and progress (they are kept in memory only)"));
        return {};
    }
    std::filesystem::path out(path);
    SDL_free(path);
    return out;
}

}  // namespace

struct SdlPlatform::Impl {
    SdlPlatformOptions options;
    sdl::SubsystemGuard video;
    sdl::WindowPtr window;
    sdl::GlContext context;  // after the window: destroyed before it
    bool gles = true;
    std::unique_ptr<sdl::SdlAudio> audio;
    sdl::SdlHaptics haptics;
    sdl::UrlOpener opener;  // the desktop's URL opener for links
    ScreenMapping mapping;
    glm::ivec2 opened{0};  // the window's size in points when it opened
    glm::ivec2 screen{1};  // the game's screen: the profile's, or the window's shape (followWindow)
    PixelRect safe;

    // The tracker takes in events as they come; `pointer` is the frame's snapshot of it, replaced
    // once in each BeginFrame.
    PointerTracker tracker;
    PointerState pointer;
    std::vector<Key> keys;
    std::optional<SDL_FingerID> finger;  // the finger that drives the pointer
    SDL_TouchID fingerTouch = 0;         // the touch device it is on
    // Tells of a move to the background in the latest batch of events, not of being there:
    // BeginFrame clears it before it reads the queue.
    bool background = false;
    bool quit = false;

    // The zero time point means that no frame has begun yet.
    SteadyClock::time_point lastBegin{};
    SteadyClock::time_point lastPresent{};
    float delta = 1.f / 60.f;
    long presented = 0;
    double presentMilliseconds = 0.;  // over all frames: in SDL_GL_SwapWindow
    std::optional<double> firstFrameSeconds;

    std::filesystem::path dataDir;
    std::string deviceId;
    WallClock wall;

    void CreateWindowAndContext();
    void UpdateMapping();
    // SDL reports whole window points; the half aims at the middle of the point, so x = 10 is
    // mapped from 10.5.
    glm::vec2 MousePoint(int x, int y) const {
        return mapping.WindowToLogical(glm::vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }
    // SDL gives touch positions as fractions of the window, so x = 0.25 in a window 400 points
    // wide becomes 100 before the mapping.
    glm::vec2 FingerPoint(float x, float y) const {
        return mapping.WindowToLogical(glm::vec2(x, y) * glm::vec2(mapping.window()));
    }
    void Handle(const SDL_Event& e);
    // The window loses the pointer (focus gone, minimised, the app sent to the background): a held
    // press ends here, because its own release may go to another window or never come.
    void ReleaseHeldPointer();
    // Whether the touch device still reports `id` down. Injected or replayed finger events have no
    // device behind them, which reads as lifted.
    static bool FingerStillDown(SDL_TouchID touch, SDL_FingerID id);
    void LimitFrameRate();
};

void SdlPlatform::Impl::CreateWindowAndContext() {
    SDL_Rect usable{0, 0, 0, 0};
    // After a failed query the rectangle's content cannot be relied on, so FitWindowSize is given
    // a display size of zero instead.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
    glm::ivec2 size = FitWindowSize(options.device.size, {usable.w, usable.h});
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // OpenGL ES 3.0 first (what phones have), desktop GL 3.3 core where ES is missing. The window is
    // made again for the second try: its pixel format belongs to the first context's kind.
    std::string lastError;
    for (bool tryGles : {true, false}) {
        if (tryGles && !options.allowGles) continue;
        SetGlAttributes(tryGles);
        window.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      size.x, size.y, flags));
        // A missing window ends both tries at once; only a failed context leads on to desktop GL.
        if (!window) throw NoWindowError("Cannot open the game window");
        context = sdl::GlContext(SDL_GL_CreateContext(window.get()));
        if (context) {
            gles = tryGles;
            return;
        }
        // Kept now because destroying the window may change SDL's error text. The desktop try
        // comes last, so the exception below carries its reason, not that of the ES try.
        lastError = SDL_GetError();
        window.reset();
    }
    throw std::runtime_error("Cannot create an OpenGL ES 3.0 or OpenGL 3.3 context: " + lastError +
                             ". Run with --headless to play without a window.");
}

void SdlPlatform::Impl::UpdateMapping() {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window.get(), &ww, &wh);
    SDL_GL_GetDrawableSize(window.get(), &dw, &dh);
    const DeviceProfile& device = options.device;
    const bool resized = opened != glm::ivec2(0) && mapping.window() != glm::ivec2(ww, wh);
    if (opened == glm::ivec2(0) && ww > 0 && wh > 0) opened = {ww, wh};
    // A window of no size (some systems report one while minimised) keeps the screen it had.
    const bool sized = ww > 0 && wh > 0;
    const glm::ivec2 size = !options.followWindow ? device.size
                            : sized               ? FollowWindowScreen(device.size, opened, {ww, wh})
                                                  : screen;
    if (size != screen) {
        Log::Info("Screen {}x{} for a window of {}x{}", size.x, size.y, ww, wh);
        screen = size;
        safe = KeepInsets(device.size, device.safeArea, size);
    } else if (resized && !options.followWindow) {
        Log::Info("Window {}x{} letterboxes the {}x{} screen", ww, wh, size.x, size.y);
    }
    mapping = ScreenMapping(screen, {ww, wh}, {dw, dh});
}

void SdlPlatform::Impl::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            quit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            background = true;
            ReleaseHeldPointer();
            if (audio) audio->Pause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (audio) audio->Pause(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    background = true;
                    ReleaseHeldPointer();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateMapping();
                    break;
                default:
                    break;
            }
            break;
        // Touches also arrive as synthetic mouse events (SDL_TOUCH_MOUSEID); the finger events drive
        // the pointer for them, so those mouse events are skipped.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                tracker.Press(MousePoint(e.button.x, e.button.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                tracker.Release(MousePoint(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID) tracker.Move(MousePoint(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
            // The driving finger's lift was lost (it went to another window, or the touch was
            // cancelled): without this every later touch would be ignored for good.
            if (finger && *finger != e.tfinger.fingerId && !FingerStillDown(fingerTouch, *finger))
                ReleaseHeldPointer();
            if (!finger) {
                fingerTouch = e.tfinger.touchId;
                finger = e.tfinger.fingerId;
                tracker.Press(FingerPoint(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (finger == e.tfinger.fingerId) tracker.Move(FingerPoint(e.tfinger.x, e.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (finger == e.tfinger.fingerId) {
                finger.reset();
                tracker.Release(FingerPoint(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                keys.push_back(Key::Escape);
            else if (e.key.keysym.scancode == SDL_SCANCODE_SPACE)
                keys.push_back(Key::Space);
            else if (e.key.keysym.scancode == SDL_SCANCODE_F5)
                keys.push_back(Key::F5);
            break;
        default:
            break;
    }
}

// Forgetting the finger as well as ending the press keeps its late moves and lift from reaching
// the tracker, and leaves the pointer free for the next touch.
void SdlPlatform::Impl::ReleaseHeldPointer() {
    finger.reset();
    tracker.ReleaseHeld();
}

bool SdlPlatform::Impl::FingerStillDown(SDL_TouchID touch, SDL_FingerID id) {
    const int count = SDL_GetNumTouchFingers(touch);
    for (int i = 0; i < count; ++i) {
        const SDL_Finger* f = SDL_GetTouchFinger(touch, i);
        if (f && f->id == id) return true;
    }
    return false;
}

void SdlPlatform::Impl::LimitFrameRate() {
    auto now = SteadyClock::now();
    if (options.fps <= 0) {
        // Kept current while uncapped, so that a cap set later through SetFps paces from the
        // latest frame.
        lastPresent = now;
        return;
    }
    // At 60 fps the interval is about 16.7 ms. With the last present at 0, a frame ready at 10 ms
    // sleeps until 16.7. One ready at 20 ms is 3.3 ms late, records 16.7 and so aims next at 33.3.
    // One ready at 40 ms is 23.3 ms late, more than an interval, and records 40.
    auto interval =
        std::chrono::duration_cast<SteadyClock::duration>(std::chrono::duration<double>(1.0 / options.fps));
    auto target = lastPresent + interval;
    if (now < target) {
        std::this_thread::sleep_until(target);
        // The planned time is recorded, not the time of waking, so oversleeping does not add up
        // from frame to frame.
        lastPresent = target;
    } else {
        // A little late keeps the cadence; after a long stall the cadence starts again from now.
        lastPresent = now - target < interval ? target : now;
    }
}

SdlPlatform::SdlPlatform(SdlPlatformOptions options) : _impl(std::make_unique<Impl>()) {
    Impl& m = *_impl;
    m.options = std::move(options);
    if (m.options.device.size.x <= 0 || m.options.device.size.y <= 0)
        throw std::invalid_argument("Device profile \"" + m.options.device.name + "\" has no screen size");

    sdl::RouteLibraryMessages();
    SDL_SetMainReady();
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait PortraitUpsideDown");
    SDL_SetHint(SDL_HINT_APP_NAME, m.options.title.c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw NoWindowError("Cannot open the game window");
    m.video = sdl::SubsystemGuard(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // Without a display SDL falls back to a driver that draws nowhere: the game would run, and the
    // player would see nothing. Only a run that asks for such a driver by name gets one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && IsInvisibleVideoDriver(driver) && !(asked && SDL_strcasecmp(asked, driver) == 0))
        throw std::runtime_error(NoDisplayMessage(driver));
    m.CreateWindowAndContext();
    m.screen = m.options.device.size;
    m.safe = m.options.device.safeArea;
    m.UpdateMapping();

    m.options.vsync = m.options.vsync && (SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0);
    if (!m.options.vsync) SDL_GL_SetSwapInterval(0);
    if (m.options.audio) m.audio = std::make_unique<sdl::SdlAudio>();

    if (!m.options.dataDir.empty()) {
        std::string error;
        if (!EnsureDirectory(m.options.dataDir, &error))
            Log::Error("Data folder {}: {}", m.options.dataDir.string(), error);
        m.dataDir = m.options.dataDir;
    } else {
        m.dataDir = PreferenceFolder();
    }
    Log::Info("Window {}x{} (drawable {}x{}) for a {}x{} screen, {}", m.mapping.window().x,
              m.mapping.window().y, m.mapping.drawable().x, m.mapping.drawable().y, m.options.device.size.x,
              m.options.device.size.y, m.gles ? "OpenGL ES 3.0" : "OpenGL 3.3 core");
    m.lastPresent = SteadyClock::now();
}

SdlPlatform::~SdlPlatform() {
    // Presenting waits for the driver to finish drawing the frame (a software renderer rasterises
    // it then) and copies it to the screen: with the renderer's time to issue the draws, where a
    // frame's time goes.
    if (_impl->presented > 0)
        Log::Info("Window: {} frames presented; presenting: mean {:.3f} ms a frame", _impl->presented,
                  _impl->presentMilliseconds / static_cast<double>(_impl->presented));
    // Destroyed by hand because the check below must find the subsystems already released. Members
    // go in reverse order of declaration: haptics and audio, the context, the window, then video.
    _impl.reset();
    // The last user of SDL gone, its global state (hints, the D-Bus connection) goes too.
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

// The time step is the fixed one if set, otherwise the time since the previous BeginFrame, held
// between 0 and MaxFrameDelta: a 2 s stall counts as 0.1 s. The first frame has nothing to measure
// from and takes one nominal frame, 1/60 s when uncapped. Once a quit event has come, each later
// call returns false too.
bool SdlPlatform::BeginFrame() {
    Impl& m = *_impl;
    auto now = SteadyClock::now();
    if (m.options.fixedStep > 0.f) {
        m.delta = m.options.fixedStep;
    } else if (m.lastBegin != SteadyClock::time_point{}) {
        float seconds = std::chrono::duration<float>(now - m.lastBegin).count();
        m.delta = std::clamp(seconds, 0.f, MaxFrameDelta);
    } else {
        m.delta = m.options.fps > 0 ? 1.f / static_cast<float>(m.options.fps) : 1.f / 60.f;
    }
    m.lastBegin = now;

    m.keys.clear();
    m.background = false;
    if (m.audio) m.audio->Update();
    SDL_Event e;
    while (SDL_PollEvent(&e)) m.Handle(e);
    ReportLateLinkFailures();
    m.pointer = m.tracker.Latch();
    FilterInput(m.pointer, m.keys);
    return !m.quit;
}

float SdlPlatform::FrameDelta() {
    return _impl->delta;
}

void SdlPlatform::EndFrame() {
    Impl& m = *_impl;
    // Only the swap is timed, so the mean logged at the end leaves out the limiter's sleep, though
    // it can include waiting for the display's refresh.
    const auto swap = SteadyClock::now();
    SDL_GL_SwapWindow(m.window.get());
    m.presentMilliseconds += std::chrono::duration<double, std::milli>(SteadyClock::now() - swap).count();
    if (m.presented++ == 0) {
        m.firstFrameSeconds = SecondsSinceStart();
        Log::Info("First frame presented {:.3f} s after start", *m.firstFrameSeconds);
    }
    m.LimitFrameRate();
}

glm::ivec2 SdlPlatform::ScreenSize() const {
    return _impl->screen;
}
float SdlPlatform::Dpi() const {
    return _impl->options.device.dpi;
}
PixelRect SdlPlatform::SafeArea() const {
    return _impl->safe;
}
const PointerState& SdlPlatform::Pointer() const {
    return _impl->pointer;
}

// True only in the frame whose events held the key's press, not for as long as the key stays down.
bool SdlPlatform::KeyDown(Key key) const {
    return std::find(_impl->keys.begin(), _impl->keys.end(), key) != _impl->keys.end();
}

bool SdlPlatform::WentToBackground() const {
    return _impl->background;
}

// True means only that the opener was started. If it then exits with a failure, LinkFailed is
// raised from a later BeginFrame; a refusal or a failed start raises it here, before returning
// false.
bool SdlPlatform::OpenUrl(const std::string& url) {
    std::string why;
    if (auto refusal = UrlRefusal(url)) {
        why = *refusal;
    } else if (_impl->opener.Open(url, &why)) {
        return true;
    }
    Log::Error("Could not open the address \"{}\": {}", PrintableText(url), why);
    LinkFailed(url, why);
    return false;
}

void SdlPlatform::ReportLateLinkFailures() {
    if (_impl->opener.Pending() == 0) return;
    // Poll hands back its own list, so a LinkFailed handler that opens another link does not
    // disturb this loop.
    for (const auto& failure : _impl->opener.Poll()) {
        Log::Error("Could not open the address \"{}\": {}", PrintableText(failure.url), failure.why);
        LinkFailed(failure.url, failure.why);
    }
}

// Looked up on the first request and cached. Without a data folder there is nowhere to keep an id,
// so a fixed one is used, the same on every such machine.
std::string SdlPlatform::DeviceId() {
    Impl& m = *_impl;
    if (m.deviceId.empty())
        m.deviceId = m.dataDir.empty() ? std::string("00000000-0000-4000-8000-000000000000")
                                       : LoadOrCreateDeviceId(m.dataDir);
    return m.deviceId;
}

std::filesystem::path SdlPlatform::DataDir() const {
    return _impl->dataDir;
}
const WallClock& SdlPlatform::Wall() const {
    return _impl->wall;
}

void SdlPlatform::PlaySound(SoundId id) {
    if (_impl->audio) _impl->audio->Play(id);
}
void SdlPlatform::SetMusic(bool playing) {
    if (_impl->audio) _impl->audio->SetMusic(playing);
}
void SdlPlatform::Vibrate() {
    _impl->haptics.Vibrate();
}

glm::ivec2 SdlPlatform::WindowSize() const {
    return _impl->mapping.window();
}
glm::ivec2 SdlPlatform::DrawableSize() const {
    return _impl->mapping.drawable();
}
PixelRect SdlPlatform::Viewport() const {
    return _impl->mapping.viewport();
}
float SdlPlatform::DrawableScale() const {
    return _impl->mapping.drawableScale();
}
bool SdlPlatform::IsGles() const {
    return _impl->gles;
}
bool SdlPlatform::HasAudio() const {
    // Silence has two forms: no audio object, because the option is off, or an object whose device
    // did not open.
    return _impl->audio && _impl->audio->ready();
}
bool SdlPlatform::MusicPlaying() const {
    return _impl->audio && _impl->audio->musicPlaying();
}
void SdlPlatform::SetFps(int fps) {
    // Negative rates become 0, which is uncapped. The limiter reads the option on each call, so a
    // change applies from the next EndFrame.
    _impl->options.fps = std::max(0, fps);
}
std::optional<double> SdlPlatform::FirstFrameSeconds() const {
    return _impl->firstFrameSeconds;
}

}  // namespace engine
