#pragma once
// A platform that passes everything to another one, keeping its own copy of the frame's pointer
// and keys so its own input filter (a script, the built-in player) can rewrite them. The recorder
// and the replay player build on it.
#include <vector>

#include "engine/platform/Platform.h"

namespace chowline::tools {

class ForwardingPlatform : public engine::Platform {
public:
    explicit ForwardingPlatform(engine::Platform& inner) : _inner(inner) {}

    // The inner platform's frame, then this platform's input filter.
    bool BeginFrame() override;
    // The inner platform's frame duration, asked once per frame and kept.
    float FrameDelta() override;
    void EndFrame() override { _inner.EndFrame(); }

    glm::ivec2 ScreenSize() const override { return _inner.ScreenSize(); }
    float Dpi() const override { return _inner.Dpi(); }
    engine::PixelRect SafeArea() const override { return _inner.SafeArea(); }
    const engine::PointerState& Pointer() const override { return _pointer; }
    bool KeyDown(engine::Key key) const override;
    bool WentToBackground() const override { return _inner.WentToBackground(); }

    bool OpenUrl(const std::string& url) override { return _inner.OpenUrl(url); }
    std::string DeviceId() override { return _inner.DeviceId(); }
    std::filesystem::path DataDir() const override { return _inner.DataDir(); }
    const engine::WallClock& Wall() const override { return _inner.Wall(); }

    void PlaySound(engine::SoundId id) override { _inner.PlaySound(id); }
    void SetMusic(bool playing) override { _inner.SetMusic(playing); }
    void Vibrate() override { _inner.Vibrate(); }
    bool HasWindow() const override { return _inner.HasWindow(); }

    engine::Platform& inner() { return _inner; }

protected:
    engine::Platform& _inner;
    engine::PointerState _pointer;
    std::vector<engine::Key> _keys;
    float _delta = 0.f;
    bool _deltaKnown = false;
};

}  // namespace chowline::tools
