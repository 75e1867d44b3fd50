#pragma once
// Scripted input: a small text file of timed pointer and key actions on game time, played into the
// platform's pointer by an input filter. One action a line:
//
//   # comments run to the end of the line; blank lines are skipped
//   1.50 down 270 900     press at (270, 900) window pixels, origin bottom left
//   1.60 move 300 900     drag (or hover) to a new position
//   2.00 up               release where the pointer is
//   9.00 tap 500 80       press and release within one frame
//   9.50 tap CONTINUE     the same on the centre of a button, by its name or caption (any case)
//   12.0 key escape       the key (escape, space or f5) is down in that frame
//
// Times are game seconds and never decrease. An action runs in the first frame whose game time
// has reached it; a press that would follow a release in the same frame waits for the next one.
// A tap that meets no button (a named one not on the screen, or coordinates where no button takes
// the press) is a miss, reported with its line.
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
    std::string button;       // down, move, tap on a button by name instead of a position
    engine::Key key = engine::Key::Escape;
};

// What a script's pointer meets on the screen.
class ScriptTargets {
public:
    virtual ~ScriptTargets() = default;
    // The centre of the press area of the button a press can reach called `name` (its object's
    // name or the text on it, in any case), or nullopt when there is none on the screen.
    virtual std::optional<glm::vec2> Find(std::string_view name) const = 0;
    // A press at `point` reaches a button.
    virtual bool HitsButton(glm::vec2 point) const = 0;
    // The names of the buttons a press can reach now, for messages.
    virtual std::string Names() const = 0;
};

// The running engine's scene and its buttons.
class SceneTargets final : public ScriptTargets {
public:
    std::optional<glm::vec2> Find(std::string_view name) const override;
    bool HitsButton(glm::vec2 point) const override;
    std::string Names() const override;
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
    // `name` (the file) heads the messages of misses.
    explicit ScriptPlayer(std::vector<ScriptAction> actions, std::string name = "script")
        : _actions(std::move(actions)), _name(std::move(name)) {}

    // Rewrites the frame's pointer and adds its keys for a frame at game time `now`. Taps and named
    // actions are checked against `targets` (when given); a named action without its button is
    // skipped. Each miss is logged and kept.
    void Apply(float now, engine::PointerState& pointer, std::vector<engine::Key>& keys,
               const ScriptTargets* targets = nullptr);
    // Installs Apply as the platform's input filter, against the running engine's scene; the time
    // is the running engine's game time of the coming frame. The player must outlive the filter.
    void Install(engine::Platform& platform);
    bool Finished() const { return _next >= _actions.size(); }
    // The misses so far, one message each ("pause.txt, line 3: the tap at (100, 200) hit no button").
    const std::vector<std::string>& Misses() const { return _misses; }

private:
    void Miss(std::string message);

    std::vector<ScriptAction> _actions;
    std::string _name;
    std::vector<std::string> _misses;
    SceneTargets _scene;
    std::size_t _next = 0;
    bool _held = false;
    glm::vec2 _position{0.f};
};

}  // namespace chowline::tools
