/*
 * Turns the text of an input script into pointer and key state for single frames, and looks up
 * buttons in the running scene. Text passes from LoadScript to ParseScript, which throws at the
 * first bad line, so a parsed list has times that never decrease and no press while the pointer is
 * held. CheckScriptFits is a separate step because it needs the window size. ScriptPlayer::Apply
 * is then called for a frame, takes the due actions from _next on, and carries _held and _position
 * over to the next call. Button names are resolved only when their action runs, since the scene
 * changes meanwhile.
 */
#include "play/tools/Script.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Label.h"

namespace chowline::tools {

namespace {

// Frame times are sums of single-precision steps: an action at 1.50 must not slip a frame because
// the clock reads 1.4999999.
constexpr float kTimeSlack = 1e-4f;

// The words are views into `line`, so the text behind it must outlive them. A carriage return
// counts as a blank, which lets files with Windows line ends parse.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks bring the loop here with i == start. Without the test they would add an
        // empty word, and ParseScript reads the first character of a word unchecked.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be a number: for "1.5s" parsing stops at the "s", `end` falls short of the
// word's end and the result is nullopt. from_chars also reads "inf" and "nan", hence the isfinite
// test.
std::optional<float> Number(std::string_view word) {
    float value = 0.f;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<ScriptVerb> VerbFromName(std::string_view name) {
    if (name == "down") return ScriptVerb::Down;
    if (name == "move") return ScriptVerb::Move;
    if (name == "up") return ScriptVerb::Up;
    if (name == "tap") return ScriptVerb::Tap;
    if (name == "key") return ScriptVerb::Key;
    return std::nullopt;
}

// A button's name as a script may write it: lower case, one space between words.
std::string Folded(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // Blanks before the first word add nothing and a run of them adds one space, so a
            // caption "  END\n LEVEL " folds to "end level".
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            // Only ASCII letters change case; the bytes of a multi-byte UTF-8 character pass
            // through untouched.
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The buttons a press can reach now, in hierarchy order.
std::vector<engine::ui::Button*> Pressable() {
    std::vector<engine::ui::Button*> out;
    for (engine::ui::Button* b : engine::Engine::Get().scene().FindObjectsOfType<engine::ui::Button>())
        if (b->IsInteractable()) out.push_back(b);
    return out;
}

// `folded` must already have gone through Folded, because only the button's side is folded here.
// The object's name is tried first, then each label on the object or below it.
bool Called(const engine::ui::Button& button, const std::string& folded) {
    if (Folded(button.gameObject().name()) == folded) return true;
    for (const engine::ui::Label* label : button.gameObject().GetComponentsInChildren<engine::ui::Label>())
        if (Folded(label->text()) == folded) return true;
    return false;
}

}  // namespace

// Searches only the buttons Pressable returns, so a button of that name that is not interactable
// counts as absent.
std::optional<glm::vec2> SceneTargets::Find(std::string_view name) const {
    const std::string folded = Folded(name);
    // The last one in hierarchy order is the one drawn on top.
    engine::ui::Button* found = nullptr;
    for (engine::ui::Button* b : Pressable())
        if (Called(*b, folded)) found = b;
    if (!found) return std::nullopt;
    const engine::PixelRect r = found->HitRect();
    return glm::vec2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

// Asks the event system about the point instead of comparing it with the rectangles Find uses, so
// ButtonAt alone decides what counts as a hit.
bool SceneTargets::HitsButton(glm::vec2 point) const {
    return engine::ui::EventSystem::ButtonAt(engine::Engine::Get().scene(), point) != nullptr;
}

std::string SceneTargets::Names() const {
    std::string out;
    for (engine::ui::Button* b : Pressable()) out += (out.empty() ? "" : ", ") + b->gameObject().name();
    return out.empty() ? "none" : out;
}

// These words are what scripts are matched against, so renaming one breaks existing scripts. A new
// key needs a case here and an entry in AllKeys, otherwise KeyFromName cannot return it.
std::string_view KeyName(engine::Key key) {
    switch (key) {
        case engine::Key::Escape:
            return "escape";
        case engine::Key::Space:
            return "space";
        case engine::Key::F5:
            return "f5";
    }
    return "?";
}

// Searches through KeyName rather than a second table, so the two directions cannot disagree. The
// match is exact: "Escape" is unknown.
std::optional<engine::Key> KeyFromName(std::string_view name) {
    for (engine::Key k : AllKeys())
        if (KeyName(k) == name) return k;
    return std::nullopt;
}

const std::vector<engine::Key>& AllKeys() {
    static const std::vector<engine::Key> keys{engine::Key::Escape, engine::Key::Space, engine::Key::F5};
    return keys;
}

// `held` and `lastTime` run across the lines, so each action is checked against those before it
// and not only on its own.
std::vector<ScriptAction> ParseScript(std::string_view text, const std::string& name) {
    std::vector<ScriptAction> actions;
    bool held = false;
    float lastTime = 0.f;
    int lineNo = 0;
    std::size_t pos = 0;
    // The `<=` gives the text after the last newline its own pass. For "a" the line ends at 1 and
    // pos becomes 2, past the size, which ends the loop; setting eol to the size is what keeps
    // npos out of the arithmetic.
    while (pos <= text.size()) {
        std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(pos, eol - pos);
        pos = eol + 1;
        ++lineNo;
        // Always throws, so the code after a line such as `if (!time) fail(...)` may dereference
        // the optional.
        auto fail = [&](const std::string& what) {
            // The words quoted come from the file: control and NUL bytes are shown escaped.
            throw ScriptError(engine::PrintableText(fmt::format("{}, line {}: {}", name, lineNo, what)));
        };
        // The cut comes before the split into words, so a "#" ends the line even inside a button's
        // name.
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto words = Words(line);
        if (words.empty()) continue;

        ScriptAction a;
        a.line = lineNo;
        auto time = Number(words[0]);
        if (!time) fail(fmt::format("\"{}\" is not a time in seconds", words[0]));
        if (*time < 0.f) fail(fmt::format("the time {} is negative", words[0]));
        // Equal times are accepted; such actions keep the order of their lines.
        if (*time < lastTime)
            fail(fmt::format("the time {} is earlier than the line before ({})", words[0], lastTime));
        a.time = lastTime = *time;
        if (words.size() < 2) fail("an action (down, move, up, tap or key) must follow the time");
        auto verb = VerbFromName(words[1]);
        if (!verb) fail(fmt::format("unknown action \"{}\" (known: down, move, up, tap, key)", words[1]));
        a.verb = *verb;

        // Counts the words the action may use, starting with the time and the verb. Each form
        // below raises it, and anything beyond it is reported as unexpected.
        std::size_t wanted = 2;
        const bool pointed =
            a.verb == ScriptVerb::Down || a.verb == ScriptVerb::Move || a.verb == ScriptVerb::Tap;
        // The first character decides between a name and coordinates, so a button whose name
        // starts with a digit cannot be addressed by name. The cast is needed because isalpha is
        // undefined for negative char values.
        if (pointed && words.size() >= 3 && std::isalpha(static_cast<unsigned char>(words[2][0]))) {
            // A button by name: the rest of the line, which may hold spaces ("tap END LEVEL").
            for (std::size_t w = 2; w < words.size(); ++w)
                a.button += (w > 2 ? " " : "") + std::string(words[w]);
            wanted = words.size();
        } else if (pointed) {
            wanted = 4;
            if (words.size() < 4)
                fail(fmt::format("\"{}\" needs two coordinates (x y in window pixels) or a button's name",
                                 words[1]));
            auto x = Number(words[2]), y = Number(words[3]);
            if (!x) fail(fmt::format("the x coordinate \"{}\" is not a number", words[2]));
            if (!y) fail(fmt::format("the y coordinate \"{}\" is not a number", words[3]));
            // Only the lower bound can be checked here; the upper one depends on the window and is
            // left to CheckScriptFits.
            if (*x < 0.f || *y < 0.f)
                fail(fmt::format("the position {} {} is off the window (below 0)", *x, *y));
            a.position = {*x, *y};
        } else if (a.verb == ScriptVerb::Key) {
            wanted = 3;
            if (words.size() < 3) fail("\"key\" needs a key name: escape or space");
            auto key = KeyFromName(words[2]);
            if (!key) fail(fmt::format("unknown key \"{}\" (known: escape, space)", words[2]));
            a.key = *key;
        }
        if (words.size() > wanted) fail(fmt::format("unexpected \"{}\" after the action", words[wanted]));

        // Follows the pointer through the script as the player will. A tap leaves `held` alone
        // because it presses and releases at once.
        switch (a.verb) {
            case ScriptVerb::Down:
                if (held) fail("\"down\" while the pointer is already down (add an \"up\" first)");
                held = true;
                break;
            case ScriptVerb::Up:
                if (!held) fail("\"up\" while the pointer is not down");
                held = false;
                break;
            case ScriptVerb::Tap:
                if (held) fail("\"tap\" while the pointer is down (add an \"up\" first)");
                break;
            default:
                break;
        }
        actions.push_back(a);
    }
    if (actions.empty())
        throw ScriptError(engine::PrintableText(fmt::format("{}: the script holds no action", name)));
    return actions;
}

std::vector<ScriptAction> LoadScript(const std::filesystem::path& file) {
    engine::FileRead read = engine::ReadWholeFile(file, MaxScriptBytes);
    if (!read.bytes) throw ScriptError(engine::PrintableText(fmt::format("{} {}", file.string(), read.why)));
    return ParseScript(*read.bytes, file.string());
}

void CheckScriptFits(const std::vector<ScriptAction>& actions, glm::ivec2 screen, const std::string& name) {
    for (const auto& a : actions) {
        // Up and key have no position of their own, and an action on a named button still holds
        // the default one, so there is nothing to check.
        if (a.verb == ScriptVerb::Up || a.verb == ScriptVerb::Key || !a.button.empty()) continue;
        // The far edge is already outside: in a window 540 wide, x = 539 fits and x = 540 is
        // refused.
        if (a.position.x >= static_cast<float>(screen.x) || a.position.y >= static_cast<float>(screen.y))
            throw ScriptError(fmt::format("{}, line {}: the position {} {} is off the {}x{} window", name,
                                          a.line, a.position.x, a.position.y, screen.x, screen.y));
    }
}

void ScriptPlayer::Miss(std::string message) {
    message = engine::PrintableText(message);
    engine::Log::Warn("{}", message);
    _misses.push_back(std::move(message));
}

void ScriptPlayer::Apply(float now, engine::PointerState& pointer, std::vector<engine::Key>& keys,
                         const ScriptTargets* targets) {
    // Whatever pointer the platform supplied is replaced. The press and release flags last one
    // frame and start false, while the held state and position come from the previous call. `keys`
    // is only added to.
    pointer = engine::PointerState{false, _held, false, _position};
    while (_next < _actions.size() && _actions[_next].time <= now + kTimeSlack) {
        const ScriptAction& a = _actions[_next];
        // One frame carries one press and one release, press first.
        bool pressNow = a.verb == ScriptVerb::Down || a.verb == ScriptVerb::Tap;
        // The action stays at _next for a later frame. With two taps at 1.0, the first sets down
        // and up, the second breaks here and runs in the next frame; a down followed by an up
        // passes and shares one frame.
        if ((pressNow && (pointer.down || pointer.up)) || (a.verb == ScriptVerb::Up && pointer.up)) break;
        // Has to come before the `continue` below, or an action whose button is missing would be
        // tried again without end.
        ++_next;
        glm::vec2 at = a.position;
        if (!a.button.empty() && targets) {
            auto found = targets->Find(a.button);
            if (!found) {
                Miss(fmt::format("{}, line {}: no button \"{}\" on the screen at {:.2f} s (there: {})", _name,
                                 a.line, a.button, now, targets->Names()));
                continue;
            }
            at = *found;
        } else if (a.verb == ScriptVerb::Tap && targets && !targets->HitsButton(at)) {
            // Unlike an action whose named button is missing, this tap is still played after being
            // reported.
            Miss(fmt::format("{}, line {}: the tap at ({}, {}) hit no button", _name, a.line, at.x, at.y));
        }
        switch (a.verb) {
            case ScriptVerb::Down:
                _held = pointer.down = pointer.held = true;
                _position = at;
                break;
            case ScriptVerb::Move:
                _position = at;
                break;
            case ScriptVerb::Up:
                _held = pointer.held = false;
                pointer.up = true;
                break;
            case ScriptVerb::Tap:
                pointer.down = pointer.up = true;
                // _held needs no change: ParseScript refuses a tap while the pointer is down, so
                // it is already false.
                pointer.held = false;
                _position = at;
                break;
            case ScriptVerb::Key:
                // The platform may have reported the key already, or two lines may name it for the
                // same frame; it is listed once either way.
                if (std::find(keys.begin(), keys.end(), a.key) == keys.end()) keys.push_back(a.key);
                break;
        }
        pointer.position = _position;
    }
}

void ScriptPlayer::Install(engine::Platform& platform) {
    platform.SetInputFilter([this](engine::PointerState& pointer, std::vector<engine::Key>& keys) {
        engine::Engine& e = engine::Engine::Get();
        Apply(e.clock().time() + e.platform().FrameDelta(), pointer, keys, &_scene);
    });
}

}  // namespace chowline::tools
