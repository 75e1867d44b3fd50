#include "play/tools/RecordingPlatform.h"

#include <fmt/format.h>

namespace chowline::tools {

engine::WallClock::TimePoint RecordingPlatform::RecordingClock::Now() const {
    TimePoint t = _platform.Wall().Now();
    _reads.push_back(WallNanoseconds(t));
    return t;
}

std::vector<std::int64_t> RecordingPlatform::RecordingClock::Take() {
    std::vector<std::int64_t> reads;
    reads.swap(_reads);
    return reads;
}

RecordingPlatform::RecordingPlatform(engine::Platform& inner, const std::filesystem::path& file,
                                     ReplayHeader header)
    : ForwardingPlatform(inner), _path(file), _clock(inner) {
    std::string error;
    if (!_out.Open(file, &error))
        throw ReplayError(fmt::format("{}: cannot be written ({})", file.string(), error));
    header.screen = _screen = CurrentScreen();
    Write(HeaderJson(header));
}

ReplayScreen RecordingPlatform::CurrentScreen() const {
    return ReplayScreen{_inner.ScreenSize(), _inner.Dpi(), _inner.SafeArea()};
}

bool RecordingPlatform::BeginFrame() {
    if (!ForwardingPlatform::BeginFrame()) return false;
    _frame = ReplayFrame{};
    _frame.pointer = _pointer;
    _frame.keys = _keys;
    _frame.background = _inner.WentToBackground();
    if (ReplayScreen now = CurrentScreen(); !(now == _screen)) _frame.screen = _screen = now;
    _inFrame = true;
    return true;
}

void RecordingPlatform::EndFrame() {
    ForwardingPlatform::EndFrame();
    if (!_inFrame) return;
    _inFrame = false;
    _frame.dt = FrameDelta();
    // Reads since the last frame ended belong to this frame (the first frame also takes those made
    // while the game was being built).
    _frame.wall = _clock.Take();
    Write(FrameJson(_frame));
    ++_frames;
}

void RecordingPlatform::Write(const nlohmann::json& line) {
    // Straight to the file, so a run cut short still leaves its frames; a failure shows at Finish.
    _out.Write(line.dump() + '\n');
}

void RecordingPlatform::Finish(const std::vector<std::string>& levelLines) {
    Write(EndJson(ReplayEnd{_frames, levelLines}));
    if (!_out.Close()) throw ReplayError(fmt::format("{}: writing the recording failed", _path.string()));
}

}  // namespace chowline::tools
