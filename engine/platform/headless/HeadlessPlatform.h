#pragma once
// The headless backend: no window, a fixed-step clock that never sleeps, and a pointer, keys and
// wall clock that tests and the autoplayer script.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Devices.h"
#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(std::filesystem::path dataDir = {}, float fixedStep = 1.f / 60.f);

    bool BeginFrame() override;
    float FrameDelta() override { return _step; }
    glm::ivec2 ScreenSize() const override { return _device.size; }
    float Dpi() const override { return _device.dpi; }
    PixelRect SafeArea() const override { return _device.safeArea; }
    const PointerState& Pointer() const override { return _pointer; }
    bool KeyDown(Key k) const override;
    bool WentToBackground() const override { return _background; }
    bool OpenUrl(const std::string& url) override;
    std::string DeviceId() override;
    std::filesystem::path DataDir() const override { return _dataDir; }
    const WallClock& Wall() const override { return _wall; }
    void PlaySound(SoundId id) override;
    void SetMusic(bool playing) override { _musicPlaying = playing; }
    void Vibrate() override { ++_vibrations; }

    // --- scripting ---
    void SetDevice(const DeviceProfile& d) { _device = d; }
    void SetScreen(glm::ivec2 size, float dpi, PixelRect safeArea) {
        _device = {"custom", size, dpi, safeArea};
    }
    void SetStep(float step) { _step = step; }
    // The wall clock follows the fixed step unless a test drives it itself.
    void SetWallFollowsFrames(bool follow) { _wallFollows = follow; }
    ManualWallClock& ManualWall() { return _wall; }

    // Holds or releases button 0 from the next frame on; transitions yield down/up flags.
    void PointerDown(glm::vec2 pos) {
        _wantHeld = true;
        _wantPos = pos;
    }
    void PointerMove(glm::vec2 pos) { _wantPos = pos; }
    void PointerUp() { _wantHeld = false; }
    // The next frame gets exactly this state (for a press and release within one frame).
    void SetNextPointer(const PointerState& s) { _forced = s; }
    void PressKey(Key k) { _keysNext.push_back(k); }
    void SendToBackground() { _backgroundNext = true; }
    // Called at the start of every frame before the pointer is latched (scripts, autoplay, replay).
    void SetInputSource(std::function<void(HeadlessPlatform&)> source) { _source = std::move(source); }
    void RequestQuit() { _quit = true; }

    const std::vector<std::string>& OpenedUrls() const { return _opened; }
    // Tests: from now on every address fails to open with `why` (a device without a browser or
    // mail program); nullopt opens them again.
    void SetLinksFail(std::optional<std::string> why) { _linksFail = std::move(why); }
    // The sounds played, oldest first: the most recent MaxRecordedSounds at least, so that a long
    // headless run does not grow by every sound it plays.
    const std::vector<SoundId>& Sounds() const { return _sounds; }
    static constexpr std::size_t MaxRecordedSounds = 4096;
    bool MusicPlaying() const { return _musicPlaying; }
    int Vibrations() const { return _vibrations; }

private:
    std::filesystem::path _dataDir;
    float _step;
    DeviceProfile _device;
    PointerState _pointer;
    bool _wantHeld = false;
    glm::vec2 _wantPos{0.f};
    std::optional<PointerState> _forced;
    std::vector<Key> _keysNext, _keys;
    bool _backgroundNext = false, _background = false;
    bool _quit = false;
    bool _wallFollows = true;
    bool _firstFrame = true;
    ManualWallClock _wall;
    std::function<void(HeadlessPlatform&)> _source;
    std::vector<std::string> _opened;
    std::optional<std::string> _linksFail;
    std::vector<SoundId> _sounds;
    bool _musicPlaying = false;
    int _vibrations = 0;
    std::string _deviceId;
};

}  // namespace engine
