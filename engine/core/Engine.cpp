/*
 * Drives the frame loop and keeps a global pointer to the current engine, through which Time reads
 * the clock. Frame runs its steps in a fixed order, and RunFrames and RunUntil repeat it until
 * they are done, reach their limit or the platform quits. The clock advances once, before
 * components update, so the later steps of a frame share one time.
 */
#include "engine/core/Engine.h"

#include <chrono>
#include <stdexcept>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

std::uint64_t ClockSeed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

Prefs OpenPrefs(const Platform& platform) {
    auto dir = platform.DataDir();
    if (dir.empty()) return Prefs();
    return Prefs(dir / "prefs.json");
}
}  // namespace

Engine::Engine(Platform& platform, std::optional<std::uint64_t> seed)
    : _platform(platform),
      _random(seed.value_or(ClockSeed())),
      _prefs(OpenPrefs(platform)),
      _tweens(std::make_unique<TweenManager>()),
      _physics(std::make_unique<Physics>()),
      _scene(std::make_unique<Scene>()),
      _previous(g_current) {
    _random.SetForkFromClock(!seed.has_value());
    g_current = this;
}

Engine::~Engine() {
    _scene.reset();  // component destroy hooks may still reach the engine
    // Engines can nest: destroying the inner one makes the outer one current again, so they must
    // be destroyed in reverse order of construction.
    g_current = _previous;
}

Engine& Engine::Get() {
    if (!g_current) throw std::logic_error("No engine is running");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

bool Engine::Frame() {
    if (!_platform.BeginFrame()) return false;
    _tweens->BeginFrame();
    _clock.Advance(_platform.FrameDelta());
    _scene->UpdateComponents();
    _routines.Step(_clock.time());
    _tweens->Update(_clock.deltaTime());
    _physics->Step(*_scene);
    _scene->FlushDestroyed(_clock.time());
    if (_render) _render();
    _platform.EndFrame();
    return true;
}

int Engine::RunFrames(int n) {
    int ran = 0;
    while (ran < n && Frame()) ++ran;
    return ran;
}

bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Checked before each frame, so a condition that already holds runs no frames; with
        // maxFrames of 3 it is checked up to four times.
        if (done()) return true;
        if (!Frame()) return done();
    }
    return done();
}

float Time::time() {
    return Engine::Get().clock().time();
}
float Time::deltaTime() {
    return Engine::Get().clock().deltaTime();
}

}  // namespace engine
