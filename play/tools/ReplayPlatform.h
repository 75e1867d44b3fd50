#pragma once
// Plays a recorded run back over a headless platform: each frame gets the recorded duration,
// pointer, keys, background flag and screen, and the wall clock hands out the recorded instants in
// order. After the last recorded frame it asks the run to stop. Anything the game does differently
// from the recording (more or fewer wall-clock reads in a frame) is noted as a divergence.
#include <string>
#include <vector>

#include "play/tools/ForwardingPlatform.h"
#include "play/tools/ReplayFile.h"

namespace chowline::tools {

class ReplayPlatform : public ForwardingPlatform {
public:
    // `log` must outlive the platform.
    ReplayPlatform(engine::Platform& inner, const ReplayLog& log);

    bool BeginFrame() override;
    float FrameDelta() override { return _frame ? _frame->dt : 0.f; }
    void EndFrame() override;

    glm::ivec2 ScreenSize() const override { return _screen.size; }
    float Dpi() const override { return _screen.dpi; }
    engine::PixelRect SafeArea() const override { return _screen.safeArea; }
    bool WentToBackground() const override { return _frame && _frame->background; }
    const engine::WallClock& Wall() const override { return _clock; }

    long FramesPlayed() const { return _played; }
    // What went differently from the recording, in order; empty when the run matched it.
    const std::vector<std::string>& Divergences() const { return _divergences; }

private:
    class ReplayClock : public engine::WallClock {
    public:
        TimePoint Now() const override;
        // The instants of the next frame to be played (empty past the last).
        void Load(const std::vector<std::int64_t>* reads);
        // Reads asked beyond the recorded ones, and recorded ones left unread.
        int Extra() const { return _extra; }
        std::size_t Unread() const { return _reads ? _reads->size() - _next : 0; }

    private:
        const std::vector<std::int64_t>* _reads = nullptr;
        mutable std::size_t _next = 0;
        mutable std::int64_t _last = 0;
        mutable int _extra = 0;
    };

    const ReplayLog& _log;
    const ReplayFrame* _frame = nullptr;
    ReplayScreen _screen;
    ReplayClock _clock;
    long _played = 0;
    std::vector<std::string> _divergences;
};

}  // namespace chowline::tools
