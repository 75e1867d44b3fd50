#pragma once
// Records a run into a replay file while passing everything through to the real platform: each
// frame's duration, the pointer and keys after any input filter (so a script's or the built-in
// player's input is what is kept), the background flag, every wall-clock read and screen changes.
// A frame's line is written as the frame ends, so a run cut short still leaves its frames. In the
// browser, which has no file to give, the lines are kept in memory and handed out whole on request.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FileIO.h"

#include "play/tools/ForwardingPlatform.h"
#include "play/tools/ReplayFile.h"

namespace chowline::tools {

class RecordingPlatform : public ForwardingPlatform {
public:
    // Opens `file` (mode 0600: it holds the bytes of the saved files) and writes the header (its
    // screen is taken from `inner`). Throws ReplayError when the file cannot be written.
    RecordingPlatform(engine::Platform& inner, const std::filesystem::path& file, ReplayHeader header);
    // Keeps the recording in memory (at most MaxReplayBytes of it: frames beyond are not kept, and
    // the recording then ends where it filled up).
    RecordingPlatform(engine::Platform& inner, ReplayHeader header);

    bool BeginFrame() override;
    void EndFrame() override;
    const engine::WallClock& Wall() const override { return _clock; }

    // Writes the end line with the level lines of the run. Throws ReplayError if any line could
    // not be written.
    void Finish(const std::vector<std::string>& levelLines);

    // The frames recorded so far (into memory: those kept).
    long FramesRecorded() const { return _frames; }
    // A memory recording as a replay file: the lines so far and an end line with `levelLines`, the
    // lines of the levels finished within the recorded frames.
    std::string Text(const std::vector<std::string>& levelLines) const;

private:
    // The inner platform's wall clock, keeping every instant it hands out.
    class RecordingClock : public engine::WallClock {
    public:
        explicit RecordingClock(const engine::Platform& platform) : _platform(platform) {}
        TimePoint Now() const override;
        std::vector<std::int64_t> Take();

    private:
        const engine::Platform& _platform;
        mutable std::vector<std::int64_t> _reads;
    };

    ReplayScreen CurrentScreen() const;
    // False when a memory recording is full (the line is not kept).
    bool Write(const nlohmann::json& line);

    std::filesystem::path _path;  // empty: into memory
    engine::OwnerOnlyFile _out;
    std::string _memory;
    bool _full = false;
    RecordingClock _clock;
    ReplayFrame _frame;
    ReplayScreen _screen;
    long _frames = 0;
    bool _inFrame = false;
};

// The header of a recording of a run on `device` with `seed`: this build's version, the content's
// fingerprint and the saved files of the device's data folder as they are now.
ReplayHeader RecordingHeader(engine::Platform& device, std::uint64_t seed, std::string deviceName,
                             const std::filesystem::path& contentDir);

}  // namespace chowline::tools
