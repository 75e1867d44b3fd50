#pragma once
// Records a run into a replay file while passing everything through to the real platform: each
// frame's duration, the pointer and keys after any input filter (so a script's or the built-in
// player's input is what is kept), the background flag, every wall-clock read and screen changes.
// A frame's line is written as the frame ends, so a run cut short still leaves its frames.
#include "engine/core/FileIO.h"

#include "play/tools/ForwardingPlatform.h"
#include "play/tools/ReplayFile.h"

namespace chowline::tools {

class RecordingPlatform : public ForwardingPlatform {
public:
    // Opens `file` (mode 0600: it holds the bytes of the saved files) and writes the header (its
    // screen is taken from `inner`). Throws ReplayError when the file cannot be written.
    RecordingPlatform(engine::Platform& inner, const std::filesystem::path& file, ReplayHeader header);

    bool BeginFrame() override;
    void EndFrame() override;
    const engine::WallClock& Wall() const override { return _clock; }

    // Writes the end line with the level lines of the run. Throws ReplayError if any line could
    // not be written.
    void Finish(const std::vector<std::string>& levelLines);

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
    void Write(const nlohmann::json& line);

    std::filesystem::path _path;
    engine::OwnerOnlyFile _out;
    RecordingClock _clock;
    ReplayFrame _frame;
    ReplayScreen _screen;
    long _frames = 0;
    bool _inFrame = false;
};

}  // namespace chowline::tools
