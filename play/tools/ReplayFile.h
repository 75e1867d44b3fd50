#pragma once
// The replay file: JSON lines. The first line is the header (format, version, content fingerprint,
// seed, device and screen, and the data folder's saved files as they were at the start), then one
// line per frame (duration, pointer, keys, background, the wall-clock instants the game read, the
// screen when it changed), then an end line (the frame count and the per-level lines).
//
//   {"chowline_replay":1,"version":"0.1.0","content":"…","seed":5,"device":"phone","screen":{…},"files":{…}}
//   {"dt":0.016666668,"p":[0,1,0,270.0,380.0],"w":[1700000000016666668]}
//   {"end":{"frames":4983,"levels":["level 1: weight 40 kg, …"]}}
#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Platform.h"

namespace chowline::tools {

// A replay file that cannot be used; the message names the file and, where it can, the line.
class ReplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ReplayScreen {
    glm::ivec2 size{0};
    float dpi = 0.f;
    engine::PixelRect safeArea;
    bool operator==(const ReplayScreen&) const = default;
};

struct ReplayHeader {
    static constexpr int Format = 1;
    std::string version;
    std::string content;  // ContentData::fingerprint
    std::uint64_t seed = 0;
    std::string device = "phone";  // a name of KnownDevices()
    ReplayScreen screen;
    // The data folder's saved files at the start, by name (only SavedFileNames()), raw bytes.
    std::map<std::string, std::string> files;
};

struct ReplayFrame {
    float dt = 0.f;
    engine::PointerState pointer;
    std::vector<engine::Key> keys;
    bool background = false;
    std::vector<std::int64_t> wall;      // nanoseconds since 1970 of each wall-clock read
    std::optional<ReplayScreen> screen;  // only when it changed in this frame
};

struct ReplayEnd {
    long frames = 0;
    std::vector<std::string> levels;
};

struct ReplayLog {
    ReplayHeader header;
    std::vector<ReplayFrame> frames;
    std::optional<ReplayEnd> end;  // missing when the recording was cut short
};

// The saved files of the data folder a run starts from: the progress (prefs.json) and the
// settings (GameSettings). A replay restores only these.
const std::vector<std::string>& SavedFileNames();
// The most a saved file may hold to be recorded (both are a few hundred bytes).
inline constexpr std::size_t MaxSavedFileBytes = 64 * 1024;
// About an hour of frames at 60 per second; a larger file is not a recording of this game.
inline constexpr std::size_t MaxReplayBytes = 32u << 20;

std::int64_t WallNanoseconds(engine::WallClock::TimePoint t);
engine::WallClock::TimePoint WallFromNanoseconds(std::int64_t ns);

nlohmann::json HeaderJson(const ReplayHeader& header);
nlohmann::json FrameJson(const ReplayFrame& frame);
nlohmann::json EndJson(const ReplayEnd& end);

// Parses a whole replay; `name` heads every message. Throws ReplayError.
ReplayLog ParseReplay(std::string_view text, const std::string& name);
// Reads a replay file (a regular file of at most MaxReplayBytes) and parses it. Throws ReplayError.
ReplayLog LoadReplay(const std::filesystem::path& file);

}  // namespace chowline::tools
