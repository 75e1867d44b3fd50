#include "engine/platform/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/platform/PointerTracker.h"
#include "engine/platform/web/WebAudio.h"

namespace engine {
namespace {

constexpr float MaxFrameDelta = 0.1f;  // a stalled tab is not a leap in game time
constexpr int VibrateMs = 60;          // as long as the desktop's rumble

// The safe area's insets in CSS pixels: top, right, bottom, left, read from env(safe-area-inset-*)
// through an invisible probe element (the page's CSS gives it those paddings).
EM_JS(void, chowline_safe_insets, (float* out), {
    var probe = document.getElementById('safe-area-probe');
    if (!probe) {
        // Made on the first call and then found by its id, so the later calls of every frame only
        // read its style.
        probe = document.createElement('div');
        probe.id = 'safe-area-probe';
        probe.style.cssText =
            'position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;' +
            'padding:env(safe-area-inset-top) env(safe-area-inset-right) ' +
            'env(safe-area-inset-bottom) env(safe-area-inset-left)';
        document.body.appendChild(probe);
    }
    var s = getComputedStyle(probe);
    var values = [ s.paddingTop, s.paddingRight, s.paddingBottom, s.paddingLeft ];
    for (var i = 0; i < 4; i++) HEAPF32[(out >> 2) + i] = parseFloat(values[i]) || 0;
});

// Touch screens lay out about 160 CSS pixels to the inch, desktop screens 96.
EM_JS(int, chowline_coarse_pointer, (),
      { return (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) ? 1 : 0; });

EM_JS(void, chowline_open_url, (const char* url),
      { window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer'); });

EM_JS(void, chowline_vibrate, (int ms), {
    if (navigator.vibrate) navigator.vibrate(ms);
});

// Set by the page's pagehide and visibilitychange handlers (web_data.js); read once a frame.
EM_JS(int, chowline_take_background, (), {
    var was = Module.chowlineWentToBackground ? 1 : 0;
    Module.chowlineWentToBackground = false;
    return was;
});

// Writes the data folder back to IndexedDB when a save has changed it (web_data.js).
EM_JS(void, chowline_persist_data, (), {
    if (Module.chowlinePersist) Module.chowlinePersist();
});

// The time is also left on Module, so a page script that looks after the event still finds it.
EM_JS(void, chowline_first_frame, (double ms), {
    Module.firstFrameMs = ms;
    if (Module.onFirstFrame) Module.onFirstFrame(ms);
});

EM_JS(void, chowline_fatal, (const char* message), {
    var text = UTF8ToString(message);
    console.error('Chowline: ' + text);
    if (Module.onFatal) Module.onFatal(text);
});

// Returns a malloc'ed copy that the caller must free, or 0 when the page set no such option.
// Numbers and booleans arrive as their text, such as "1" or "true".
EM_JS(char*, chowline_page_option, (const char* name), {
    var options = Module.chowlineOptions || {};
    var key = UTF8ToString(name);
    if (!(key in options)) return 0;
    var text = String(options[key]);
    var size = lengthBytesUTF8(text) + 1;
    var out = _malloc(size);
    stringToUTF8(text, out, size);
    return out;
});

std::function<void()> g_hidden;
std::function<std::string()> g_state;
// Owns the text whose pointer chowline_state returns, which would otherwise dangle as soon as that
// function ends.
std::string g_stateText;
std::function<bool()> g_frame;

// One call per animation frame. When the game's function returns false the loop is cancelled, and
// the function is released along with whatever it captured.
void RunFrame() {
    if (g_frame && !g_frame()) {
        emscripten_cancel_main_loop();
        g_frame = nullptr;
    }
}

}  // namespace

struct WebPlatform::Impl {
    WebPlatformOptions options;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    // Made on the first touch, click or key: browsers start a page's audio only from a gesture, and
    // making the context and synthesising the sounds would otherwise hold up the first frame.
    std::unique_ptr<web::WebAudio> audio;
    bool audioMade = false;
    bool musicWanted = false;  // what the game asked for before the audio was made

    // At least 1 in both directions, also when the canvas has no size yet.
    glm::ivec2 drawable{1, 1};
    float ratio = 1.f;  // device pixels per CSS pixel
    float cssPerInch = 96.f;
    PixelRect safe;

    // The tracker takes events at any time; the pointer below is the copy that stays the same for
    // a whole frame.
    PointerTracker tracker;
    PointerState pointer;
    std::vector<Key> keys;
    // Empty while no touch drives the pointer. Further fingers are ignored as long as it is set.
    std::optional<long> finger;  // the touch that drives the pointer
    bool mouseHeld = false;
    bool background = false;

    double lastBegin = 0;
    float delta = 1.f / 60.f;
    long frames = 0;
    std::optional<double> firstFrameMs;

    std::string deviceId;
    WallClock wall;
    // With a fixed step the wall clock moves by the step each frame, as in a headless run, so the
    // tap meter reads the same instants and a seed plays the same bonus on every backend.
    ManualWallClock steppedWall;

    void Measure();
    glm::vec2 ToPixels(double cssX, double cssY) const {
        // Device pixels with the origin at the bottom left, as on every backend.
        return {static_cast<float>(cssX * ratio), static_cast<float>(drawable.y - cssY * ratio)};
    }
    void Unlock() {
        if (options.audio && !audioMade) {
            audioMade = true;
            audio = std::make_unique<web::WebAudio>();
            Log::Info("Browser audio: {}", audio->ready() ? "Web Audio" : "none");
            if (musicWanted) audio->SetMusic(true);
        }
        if (audio) audio->Unlock();
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self);
    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self);
    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* self);
    static EM_BOOL OnVisibility(int type, const EmscriptenVisibilityChangeEvent* e, void* self);
};

// The canvas's CSS size and the pixel ratio give the drawable; the page keeps the canvas's CSS size
// equal to the visual viewport. Read every frame, so a rotation or resize shows in the next frame.
void WebPlatform::Impl::Measure() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(options.canvas.c_str(), &cssW, &cssH);
    ratio = static_cast<float>(std::max(
        0.25, std::min(emscripten_get_device_pixel_ratio(), static_cast<double>(options.maxPixelRatio))));
    glm::ivec2 size{std::max(1, static_cast<int>(std::lround(cssW * ratio))),
                    std::max(1, static_cast<int>(std::lround(cssH * ratio)))};
    if (size != drawable) {
        drawable = size;
        emscripten_set_canvas_element_size(options.canvas.c_str(), size.x, size.y);
        Log::Info("Screen {}x{} pixels ({}x{} CSS pixels at {} pixels each)", size.x, size.y, cssW, cssH,
                  ratio);
    }
    float insets[4] = {0, 0, 0, 0};  // top, right, bottom, left
    chowline_safe_insets(insets);
    for (float& v : insets) v = std::max(0.f, v * ratio);
    float w = static_cast<float>(drawable.x), h = static_cast<float>(drawable.y);
    safe = {insets[3], insets[2], std::max(0.f, w - insets[1] - insets[3]),
            std::max(0.f, h - insets[0] - insets[2])};
}

// One handler serves start, move, end and cancel. The first finger down becomes the pointer and is
// followed by its identifier until it lifts; a second finger that is still down then does not take
// over, as only a touch start can claim the pointer.
EM_BOOL WebPlatform::Impl::OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
    Impl& m = *static_cast<Impl*>(self);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event lists all touches on the screen, also those that did not cause it.
        if (!t.isChanged) continue;
        glm::vec2 at = m.ToPixels(static_cast<double>(t.clientX), static_cast<double>(t.clientY));
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            m.Unlock();
            if (!m.finger) {
                m.finger = t.identifier;
                m.tracker.Press(at);
            }
        } else if (m.finger == t.identifier) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                m.tracker.Move(at);
            } else {  // end or cancel
                // A cancelled touch releases the pointer too, otherwise it would stay pressed and
                // no new finger could claim it.
                m.finger.reset();
                m.tracker.Release(at);
            }
        }
    }
    return EM_TRUE;  // no scrolling, zooming or mouse events made up from the touch
}

EM_BOOL WebPlatform::Impl::OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    Impl& m = *static_cast<Impl*>(self);
    if (m.finger) return EM_TRUE;  // a finger drives the pointer
    // The canvas sits at the viewport's origin, so client coordinates are canvas coordinates (also
    // for the moves and releases that the document reports).
    glm::vec2 at = m.ToPixels(e->clientX + 0.5, e->clientY + 0.5);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (e->button != 0) return EM_FALSE;
            m.Unlock();
            m.mouseHeld = true;
            m.tracker.Press(at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            // Releases are heard from the whole document, so one without a press on the canvas is
            // left to the page.
            if (e->button != 0 || !m.mouseHeld) return EM_FALSE;
            m.mouseHeld = false;
            m.tracker.Release(at);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            m.tracker.Move(at);
            // Moves are tracked with or without a button held, and the page still gets them.
            return EM_FALSE;
        default:
            return EM_FALSE;
    }
}

// Any key down may unlock the audio, but only Escape and Space are taken from the browser and
// stored for the game.
EM_BOOL WebPlatform::Impl::OnKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    Impl& m = *static_cast<Impl*>(self);
    if (type != EMSCRIPTEN_EVENT_KEYDOWN) return EM_FALSE;
    m.Unlock();
    bool escape = std::strcmp(e->key, "Escape") == 0;
    bool space = std::strcmp(e->code, "Space") == 0;
    if (!escape && !space) return EM_FALSE;  // the browser keeps its own keys
    // A held key repeats its keydown event; only the first one counts, so a press gives one entry.
    if (!e->repeat) m.keys.push_back(escape ? Key::Escape : Key::Space);
    return EM_TRUE;  // Space must not scroll the page
}

// The handler runs inside the event because a hidden page gets no animation frames. The flag stays
// set until the game's next frame can see it.
EM_BOOL WebPlatform::Impl::OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
    Impl& m = *static_cast<Impl*>(self);
    if (m.audio) m.audio->Pause(e->hidden);
    if (e->hidden) {
        m.background = true;
        if (g_hidden) g_hidden();
    }
    return EM_FALSE;
}

WebPlatform::WebPlatform(WebPlatformOptions options) : _impl(std::make_unique<Impl>()) {
    Impl& m = *_impl;
    m.options = std::move(options);
    const char* canvas = m.options.canvas.c_str();

    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.majorVersion = 2;
    attrs.minorVersion = 0;
    attrs.alpha = EM_FALSE;
    attrs.depth = EM_TRUE;
    attrs.stencil = EM_FALSE;
    attrs.antialias = EM_FALSE;  // as the desktop window: no multisampling
    attrs.premultipliedAlpha = EM_TRUE;
    attrs.powerPreference = EM_WEBGL_POWER_PREFERENCE_DEFAULT;
    m.context = emscripten_webgl_create_context(canvas, &attrs);
    if (m.context <= 0 || emscripten_webgl_make_context_current(m.context) != EMSCRIPTEN_RESULT_SUCCESS)
        throw std::runtime_error("This browser has no WebGL 2 on the game's canvas");

    m.steppedWall.Set(std::chrono::system_clock::now());
    m.cssPerInch = chowline_coarse_pointer() ? 160.f : 96.f;
    m.Measure();

    emscripten_set_touchstart_callback(canvas, &m, EM_TRUE, &Impl::OnTouch);
    emscripten_set_touchmove_callback(canvas, &m, EM_TRUE, &Impl::OnTouch);
    emscripten_set_touchend_callback(canvas, &m, EM_TRUE, &Impl::OnTouch);
    emscripten_set_touchcancel_callback(canvas, &m, EM_TRUE, &Impl::OnTouch);
    emscripten_set_mousedown_callback(canvas, &m, EM_TRUE, &Impl::OnMouse);
    // Moves and releases outside the canvas still belong to a drag that started on it.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, &m, EM_TRUE, &Impl::OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, &m, EM_TRUE, &Impl::OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, &m, EM_TRUE, &Impl::OnKey);
    emscripten_set_visibilitychange_callback(&m, EM_TRUE, &Impl::OnVisibility);

    std::string error;
    if (!EnsureDirectory(m.options.dataDir, &error))
        Log::Error("Data folder {}: {}", m.options.dataDir.string(), error);
    Log::Info("Browser: WebGL 2, {}x{} pixels, {}", m.drawable.x, m.drawable.y,
              m.options.audio ? "audio from the first touch" : "no audio");
}

void WebPlatform::RunLoop(std::function<bool()> frame) {
    // Set before the loop starts, since RunFrame does nothing while it is empty.
    g_frame = std::move(frame);
    // 0: at the browser's animation-frame rate; false: main() returns instead of blocking.
    emscripten_set_main_loop(&RunFrame, 0, EM_FALSE);
}

void WebPlatform::OnHidden(std::function<void()> handler) {
    g_hidden = std::move(handler);
}

// Copies the text into a string and frees the JavaScript side's block. An option that is missing
// and one that is set to an empty text both give an empty string.
std::string WebPlatform::PageOption(const std::string& name) {
    char* value = chowline_page_option(name.c_str());
    if (!value) return {};
    std::string out(value);
    std::free(value);
    return out;
}

void WebPlatform::ExposeState(std::function<std::string()> state) {
    g_state = std::move(state);
    EM_ASM({
        Module.chowlineState = function() {
            // The C text is turned into a JavaScript string at once, before another call can
            // replace it.
            return UTF8ToString(Module._chowline_state());
        };
    });
}

void WebPlatform::ShowFatalError(const std::string& message) {
    chowline_fatal(message.c_str());
}

// The listeners go first because they hold the address of Impl, which dies with this object. The
// call removes all listeners registered through emscripten's HTML5 API, not just those set here.
WebPlatform::~WebPlatform() {
    emscripten_html5_remove_all_event_listeners();
    _impl->audio.reset();
    if (_impl->context > 0) emscripten_webgl_destroy_context(_impl->context);
}

bool WebPlatform::BeginFrame() {
    Impl& m = *_impl;
    double now = emscripten_get_now();
    if (m.options.fixedStep > 0.f) {
        if (m.lastBegin > 0) m.steppedWall.Advance(m.options.fixedStep);
        m.delta = m.options.fixedStep;
    } else if (m.lastBegin > 0)
        m.delta = std::clamp(static_cast<float>((now - m.lastBegin) / 1000.0), 0.f, MaxFrameDelta);
    m.lastBegin = now;

    m.Measure();
    // A pagehide (the tab closed or frozen) counts like a hidden page.
    if (chowline_take_background()) m.background = true;
    m.pointer = m.tracker.Latch();
    FilterInput(m.pointer, m.keys);
    return true;
}

float WebPlatform::FrameDelta() {
    return _impl->delta;
}

void WebPlatform::EndFrame() {
    Impl& m = *_impl;
    // Cleared at the end and not in BeginFrame: events arrive between frames, so clearing at the
    // start would drop them before the game could read them.
    m.keys.clear();
    m.background = false;
    // True for the first frame only, as the count is raised after the comparison.
    if (m.frames++ == 0) {
        m.firstFrameMs = emscripten_get_now();
        chowline_first_frame(*m.firstFrameMs);
        Log::Info("First frame drawn {:.0f} ms after the page started", *m.firstFrameMs);
    }
    // Asked after each frame, so a save made during the frame is handed over without delay.
    chowline_persist_data();
}

glm::ivec2 WebPlatform::ScreenSize() const {
    return _impl->drawable;
}
// A touch screen at ratio 3 gives 160 * 3 = 480.
float WebPlatform::Dpi() const {
    return _impl->cssPerInch * _impl->ratio;
}
PixelRect WebPlatform::SafeArea() const {
    return _impl->safe;
}
const PointerState& WebPlatform::Pointer() const {
    return _impl->pointer;
}
// True for the rest of the frame in which the press is read, not for as long as the key is held.
bool WebPlatform::KeyDown(Key key) const {
    return std::find(_impl->keys.begin(), _impl->keys.end(), key) != _impl->keys.end();
}
bool WebPlatform::WentToBackground() const {
    return _impl->background;
}

bool WebPlatform::OpenUrl(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("Refused to open the address \"{}\": only http, https and mailto links are opened", url);
        return false;
    }
    // A new browsing context without a handle back to the game's page.
    chowline_open_url(url.c_str());
    return true;
}

std::string WebPlatform::DeviceId() {
    if (_impl->deviceId.empty()) _impl->deviceId = LoadOrCreateDeviceId(_impl->options.dataDir);
    return _impl->deviceId;
}
std::filesystem::path WebPlatform::DataDir() const {
    return _impl->options.dataDir;
}
const WallClock& WebPlatform::Wall() const {
    if (_impl->options.fixedStep > 0.f) return _impl->steppedWall;
    return _impl->wall;
}

void WebPlatform::PlaySound(SoundId id) {
    if (_impl->audio) _impl->audio->Play(id);
}
void WebPlatform::SetMusic(bool playing) {
    _impl->musicWanted = playing;
    if (_impl->audio) _impl->audio->SetMusic(playing);
}
void WebPlatform::Vibrate() {
    chowline_vibrate(VibrateMs);
}

glm::ivec2 WebPlatform::DrawableSize() const {
    return _impl->drawable;
}
PixelRect WebPlatform::Viewport() const {
    return {0, 0, static_cast<float>(_impl->drawable.x), static_cast<float>(_impl->drawable.y)};
}
// Gives "none" both when the options turned audio off and when the browser offered no usable
// device.
std::string WebPlatform::AudioState() const {
    return _impl->audio ? _impl->audio->contextState() : "none";
}
bool WebPlatform::MusicPlaying() const {
    return _impl->audio && _impl->audio->musicPlaying();
}
std::optional<double> WebPlatform::FirstFrameMs() const {
    return _impl->firstFrameMs;
}

}  // namespace engine

// The pointer is valid until the next call. Before ExposeState has been called the answer is an
// empty JSON object.
extern "C" EMSCRIPTEN_KEEPALIVE const char* chowline_state() {
    engine::g_stateText = engine::g_state ? engine::g_state() : std::string("{}");
    return engine::g_stateText.c_str();
}

// Called by the page's pagehide handler (web_data.js).
extern "C" EMSCRIPTEN_KEEPALIVE void chowline_page_hide() {
    // The same handler as for a hidden page: closing a tab can raise both events, so it must cope
    // with being called twice.
    if (engine::g_hidden) engine::g_hidden();
}
