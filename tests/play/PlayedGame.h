#pragma once
// The real game as the executable runs it (GameRun: the shipped content, the level report and the
// desktop controls) on the headless platform at 60 frames a second, in a fresh data folder, with a
// script feeding the pointer and keys as --script does. Tests step it a frame at a time and look at
// the in-game states and the head, and may press, drag and type on top of the script.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "content/GameContent.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "game/head/HeadView.h"
#include "game/services/AmplitudeHelper.h"
#include "game/states/GameState.h"
#include "play/GameRun.h"
#include "play/tools/Script.h"
#include "support/TempDir.h"

namespace played {

class PlayedGame {
public:
    // `script`: the text of a --script file (empty: no scripted input). `prepare` runs on the data
    // folder before the game starts (saved progress, settings). With `options.autoplay` the
    // built-in player steers and taps whenever the test's own finger and keys (below) are idle.
    explicit PlayedGame(chowline::play::RunOptions options = {}, const std::string& script = "",
                        const std::function<void(const std::filesystem::path&)>& prepare = {})
        : _platform(_dir.path()) {
        if (prepare) prepare(_dir.path());
        chowline::AmplitudeHelper::UseClient(&_analytics);
        if (!options.seed) options.seed = 1;
        _run = std::make_unique<chowline::play::GameRun>(_platform, std::move(options));
        if (!script.empty()) {
            _script.emplace(chowline::tools::ParseScript(script, "test script"));
            _platform.AddInputFilter([this](engine::PointerState& pointer, std::vector<engine::Key>& keys) {
                engine::Engine& e = engine::Engine::Get();
                _script->Apply(e.clock().time() + e.platform().FrameDelta(), pointer, keys);
            });
        }
        _platform.AddInputFilter([this](engine::PointerState& pointer, std::vector<engine::Key>& keys) {
            for (engine::Key k : _keys) keys.push_back(k);
            _keys.clear();
            if (_tap) {
                pointer = {true, false, true, *_tap};
                _tap.reset();
            } else if (_finger) {
                pointer = {!_fingerWasDown, true, false, *_finger};
                _fingerAt = *_finger;
                _fingerWasDown = true;
            } else if (_fingerWasDown) {
                pointer = {false, false, true, _fingerAt};
                _fingerWasDown = false;
            }
        });
    }
    ~PlayedGame() {
        _run->Finish();
        _run.reset();
        chowline::AmplitudeHelper::UseClient(nullptr);
    }
    PlayedGame(const PlayedGame&) = delete;
    PlayedGame& operator=(const PlayedGame&) = delete;

    // One frame; false when the run is over.
    bool Frame() { return _run->Step(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) ASSERT_TRUE(Frame());
    }
    // Steps until `done` holds (checked before each frame); false when it never did.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 20000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            if (!Frame()) return false;
        }
        return done();
    }
    // Frames run so far; frame n runs at game time n / 60.
    long frame() { return engine::Engine::Get().clock().frameCount(); }
    float time() { return engine::Engine::Get().clock().time(); }

    template <class T>
    bool Is() {
        return dynamic_cast<T*>(content().gameScreen().States().Current()) != nullptr;
    }
    chowline::content::GameContent& content() { return _run->content(); }
    chowline::play::GameRun& run() { return *_run; }
    float HeadX() { return content().head().transform().position().x; }

    // The test's own input, delivered by the platform at the start of the next frame. A tap presses
    // and releases in that one frame; Hold presses (or drags) and holds until Lift releases.
    void Tap(glm::vec2 pixel) { _tap = pixel; }
    void Hold(glm::vec2 pixel) { _finger = pixel; }
    // The same on the centre of a button's press area, found by its object's name where it is laid
    // out now, whether or not a press can reach it (a test may tap a button that must not react).
    void Tap(const char* button) { Tap(Where(button)); }
    void Hold(const char* button) { Hold(Where(button)); }
    glm::vec2 Where(const char* button) {
        for (auto* b : engine::Engine::Get().scene().FindObjectsOfType<engine::ui::Button>(true)) {
            if (b->gameObject().name() != button) continue;
            const engine::PixelRect r = b->HitRect();
            return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
        }
        ADD_FAILURE() << "no button " << button << " in the scene";
        return {-1.f, -1.f};
    }
    void Lift() { _finger.reset(); }
    void Key(engine::Key key) { _keys.push_back(key); }

    const std::filesystem::path& dataDir() const { return _dir.path(); }
    // The device, to turn or resize the screen mid-run.
    engine::HeadlessPlatform& platform() { return _platform; }
    // The sounds played so far, oldest first.
    const std::vector<engine::SoundId>& sounds() const { return _platform.Sounds(); }

private:
    TempDir _dir;
    engine::HeadlessPlatform _platform;
    engine::AnalyticsClient _analytics;
    std::optional<chowline::tools::ScriptPlayer> _script;
    std::unique_ptr<chowline::play::GameRun> _run;
    std::optional<glm::vec2> _tap, _finger;
    std::vector<engine::Key> _keys;
    glm::vec2 _fingerAt{0.f};
    bool _fingerWasDown = false;
};

// The buttons by their objects' names, as scripts name them too.
inline constexpr const char* PauseButton = "Pause";         // play panel, top right
inline constexpr const char* ContinueButton = "Continue";   // pause menu
inline constexpr const char* EndLevelButton = "Exit";       // pause menu
inline constexpr const char* StartupHint = "StartupPanel";  // play panel: itself a button that asks for play
// Window pixels on the default phone (540 x 1170) over the belt's end: steering only.
inline constexpr glm::vec2 FieldPoint{270, 380};

inline std::string At(glm::vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
}
inline std::string At(const char* button) {
    return button;
}

}  // namespace played
