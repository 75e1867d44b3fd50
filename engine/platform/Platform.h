#pragma once
// The only door to the operating system: frame timing, screen, pointer, keys, URLs, the device
// identifier, the data folder, audio and haptics. Implemented by the SDL window backend and by
// the headless backend that tests, the autoplayer and benchmarks use.
#include <glm/glm.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/platform/Links.h"

namespace engine {

// Pointer button 0 for one frame. Positions are pixels with the origin at the bottom left.
struct PointerState {
    bool down = false;  // went down this frame
    bool held = false;  // is down this frame
    bool up = false;    // went up this frame
    glm::vec2 position{0.f};
};

// A rectangle in pixels, origin bottom left.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// F5 reloads the content in a window run (a designer's key; phones have none).
enum class Key { Escape, Space, F5 };

// What the game asks the audio device for; a backend without audio ignores it.
enum class SoundId { Bite, PoisonedBite, Tap, ButtonClick, LevelComplete, StageUp, CountTick, Medal };

// The device's wall clock, injectable so tests can drive it.
class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    virtual ~WallClock() = default;
    virtual TimePoint Now() const { return std::chrono::system_clock::now(); }
};

class Platform {
public:
    virtual ~Platform() = default;

    // Pumps the window's events and latches this frame's pointer and keys. False when the
    // application is asked to quit.
    virtual bool BeginFrame() = 0;
    // Seconds of unscaled time this frame lasts (fixed step when headless).
    virtual float FrameDelta() = 0;
    // Presents what was drawn; the window backend may sleep here to keep the frame rate.
    virtual void EndFrame() {}

    virtual glm::ivec2 ScreenSize() const = 0;
    virtual float Dpi() const = 0;
    virtual PixelRect SafeArea() const = 0;
    virtual const PointerState& Pointer() const = 0;
    virtual bool KeyDown(Key) const { return false; }
    // True in a frame in which the game lost focus or went to the background.
    virtual bool WentToBackground() const { return false; }

    // Opens an address in the system browser or mail program, only one that IsOpenableUrl accepts,
    // never through a shell of ours. False when it is refused or no opener could be started;
    // LinkFailed is raised then, and also when the opener reports a moment later that it found no
    // program for the address (from a later BeginFrame).
    virtual bool OpenUrl(const std::string& url) = 0;
    // An address could not be opened: the address and why (for the log). Main thread only; the
    // game shows its own short message to the player.
    Event<const std::string&, const std::string&> LinkFailed;
    virtual std::string DeviceId() = 0;
    virtual std::filesystem::path DataDir() const = 0;
    virtual const WallClock& Wall() const = 0;

    virtual void PlaySound(SoundId) {}
    virtual void SetMusic(bool /*playing*/) {}
    virtual void Vibrate() {}
    virtual bool HasWindow() const { return false; }

    // Scripts, replays and the built-in player rewrite the frame's pointer and keys here; both
    // backends apply the filter at the end of BeginFrame, after the device's own input.
    // Filters run in the order they were added; SetInputFilter replaces them all (null: none).
    using InputFilter = std::function<void(PointerState& pointer, std::vector<Key>& keys)>;
    void SetInputFilter(InputFilter filter) {
        _filters.clear();
        AddInputFilter(std::move(filter));
    }
    void AddInputFilter(InputFilter filter) {
        if (filter) _filters.push_back(std::move(filter));
    }

protected:
    void FilterInput(PointerState& pointer, std::vector<Key>& keys) {
        for (auto& f : _filters) f(pointer, keys);
    }

private:
    std::vector<InputFilter> _filters;
};

// The device identifier kept in the data folder: a random UUID made on first use.
std::string LoadOrCreateDeviceId(const std::filesystem::path& dataDir);

}  // namespace engine
