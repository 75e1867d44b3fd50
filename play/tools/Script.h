#pragma once
// Scripted input: a small text file of timed pointer and key actions on game time, played into the
// platform's pointer by an input filter. One action a line:
//
//   # comments run to the end of the line; blank lines are skipped
//   1.50 down 270 900     press at (270, 900) window pixels, origin bottom left
//   1.60 move 300 900     drag (or hover) to a new position
//   2.00 up               release where the pointer is
//   9.00 tap 500 80       press and release within one frame
//   12.0 key escape       the key (escape, space or f5) is down in that frame
//
// Times are game seconds and never decrease. An action runs in the first frame whose game time
// has reached it; a press that would follow a release in the same frame waits for the next one.
#include <glm/glm.hpp>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Platform.h"

namespace chowline::tools {

// A script that cannot be used; the message names the file, the line and what is wrong.
class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class ScriptVerb { Down, Move, Up, Tap, Key };

struct ScriptAction {
    int line = 0;  // in the file, from 1
    float time = 0.f;
    ScriptVerb verb = ScriptVerb::Move;
    glm::vec2 position{0.f};  // down, move, tap
    engine::Key key = engine::Key::Escape;
};

// The key's name in scripts and replays ("escape", "space"), and back (nullopt for an unknown one).
std::string_view KeyName(engine::Key key);
std::optional<engine::Key> KeyFromName(std::string_view name);
// Every key the platform knows, in a fixed order.
const std::vector<engine::Key>& AllKeys();

// Parses a script; `name` (the file's path) heads every message. Throws ScriptError.
std::vector<ScriptAction> ParseScript(std::string_view text, const std::string& name);
// A script is typed or generated text of timed actions; past this it is not one.
inline constexpr std::size_t MaxScriptBytes = 4u << 20;
// Reads and parses the file. Throws ScriptError (also for a file that cannot be read: missing, a
// folder, a pipe, past MaxScriptBytes).
std::vector<ScriptAction> LoadScript(const std::filesystem::path& file);
// Refuses a position outside a window of `screen` pixels, naming the line.
void CheckScriptFits(const std::vector<ScriptAction>& actions, glm::ivec2 screen, const std::string& name);

// Plays a parsed script into frames.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptAction> actions) : _actions(std::move(actions)) {}

    // Rewrites the frame's pointer and adds its keys for a frame at game time `now`.
    void Apply(float now, engine::PointerState& pointer, std::vector<engine::Key>& keys);
    // Installs Apply as the platform's input filter; the time is the running engine's game time of
    // the coming frame. The player must outlive the filter.
    void Install(engine::Platform& platform);
    bool Finished() const { return _next >= _actions.size(); }

private:
    std::vector<ScriptAction> _actions;
    std::size_t _next = 0;
    bool _held = false;
    glm::vec2 _position{0.f};
};

}  // namespace chowline::tools
