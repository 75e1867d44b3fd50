#pragma once
// The engine: owns the scene and the engine services and runs one frame at a time. Constructing an
// Engine makes it the current one (game code reads the clock, the scene and the shared random
// generator through Engine::Get()); destroying it clears that.
//
// One frame, in this order: platform events and pointer -> components' Update (scene order) ->
// frame routines -> tweens (scaled game time) -> trigger contacts -> deferred destroys -> render.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Platform.h"

namespace engine {

class TweenManager;
class Physics;

class Engine {
public:
    // `seed` makes the run reproducible; without it the generator is seeded from the clock.
    // Preferences live in `prefs.json` in the platform's data folder (in memory if it has none).
    explicit Engine(Platform& platform, std::optional<std::uint64_t> seed = std::nullopt);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Get();
    static bool HasCurrent();

    Platform& platform() { return _platform; }
    Scene& scene() { return *_scene; }
    Clock& clock() { return _clock; }
    Random& random() { return _random; }
    Prefs& prefs() { return _prefs; }
    RoutineRunner& routines() { return _routines; }
    TweenManager& tweens() { return *_tweens; }
    Physics& physics() { return *_physics; }

    // Runs one frame; false when the platform asks to quit.
    bool Frame();
    // Runs up to n frames; returns how many ran.
    int RunFrames(int n);
    // Runs frames until `done` returns true or `maxFrames` have run; returns whether done.
    bool RunUntil(const std::function<bool()>& done, int maxFrames = 1'000'000);
    // Called at the end of every frame, before the platform presents (the renderer hooks in here).
    void SetRenderHook(std::function<void()> hook) { _render = std::move(hook); }

private:
    Platform& _platform;
    Clock _clock;
    Random _random;
    Prefs _prefs;
    RoutineRunner _routines;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<Physics> _physics;
    std::unique_ptr<Scene> _scene;  // declared last: destroyed first, while the services still exist
    std::function<void()> _render;
    Engine* _previous = nullptr;
};

}  // namespace engine
