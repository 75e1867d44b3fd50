#include "play/tools/RecordingPlatform.h"

#include <fmt/format.h>

#include "content/ContentData.h"
#include "engine/core/Log.h"

namespace chowline::tools {

namespace {
// Room kept in a memory recording for its end line (a level's line is about 90 bytes).
constexpr std::size_t EndLineRoom = 1u << 20;
}  // namespace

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

RecordingPlatform::RecordingPlatform(engine::Platform& inner, ReplayHeader header)
    : ForwardingPlatform(inner), _clock(inner) {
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
    if (Write(FrameJson(_frame))) ++_frames;
}

bool RecordingPlatform::Write(const nlohmann::json& line) {
    if (!_path.empty()) {
        // Straight to the file, so a run cut short still leaves its frames; a failure shows at Finish.
        _out.Write(line.dump() + '\n');
        return true;
    }
    if (_full) return false;
    std::string text = line.dump() + '\n';
    if (_memory.size() + text.size() + EndLineRoom > MaxReplayBytes) {
        _full = true;
        engine::Log::Error("The recording is full: it keeps the first {} frames", _frames);
        return false;
    }
    _memory += text;
    return true;
}

std::string RecordingPlatform::Text(const std::vector<std::string>& levelLines) const {
    return _memory + EndJson(ReplayEnd{_frames, levelLines}).dump() + '\n';
}

void RecordingPlatform::Finish(const std::vector<std::string>& levelLines) {
    Write(EndJson(ReplayEnd{_frames, levelLines}));
    if (!_out.Close()) throw ReplayError(fmt::format("{}: writing the recording failed", _path.string()));
}

ReplayHeader RecordingHeader(engine::Platform& device, std::uint64_t seed, std::string deviceName,
                             const std::filesystem::path& contentDir) {
    ReplayHeader header;
    header.version = CHOWLINE_VERSION;
    header.content =
        content::ContentData::Load(contentDir.empty() ? content::ContentData::DefaultDir() : contentDir)
            .fingerprint;
    header.seed = seed;
    header.device = std::move(deviceName);
    for (const auto& name : SavedFileNames()) {
        // The game's own small files; what is not one (a link, a pipe, far too large) is left out of
        // the recording, as the game itself will not read it either.
        engine::FileRead read =
            engine::ReadWholeFile(device.DataDir() / name, MaxSavedFileBytes, engine::Links::Refuse);
        if (read.bytes)
            header.files[name] = std::move(*read.bytes);
        else if (!read.missing)
            engine::Log::Error("Recording without {}: {}", name, read.error);
    }
    return header;
}

}  // namespace chowline::tools
