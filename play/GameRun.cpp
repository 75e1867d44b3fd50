#include "play/GameRun.h"

#include <chrono>

#include "content/GameContent.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/head/HeadView.h"
#include "game/states/PauseState.h"
#include "play/AutoPlayer.h"
#include "play/ContentWatch.h"
#include "play/DesktopControls.h"
#include "play/ReloadNotice.h"

namespace chowline::play {

using content::ContentData;

namespace {
// Live reload (F5, --watch) is a designer's tool of the desktop; a browser reloads its page instead.
// Left out there, the watcher and its notice are not in the page's download.
#ifdef __EMSCRIPTEN__
constexpr bool LiveReload = false;
#else
constexpr bool LiveReload = true;
#endif
}  // namespace

GameRun::GameRun(engine::Platform& platform, RunOptions options)
    : _platform(platform), _options(std::move(options)) {
    _contentDir = _options.contentDir.empty() ? ContentData::DefaultDir() : _options.contentDir;
    ContentData data = ContentData::Load(_contentDir);
    for (const auto& line : data.warnings) engine::Log::Warn("{}", line);
    _engine = std::make_unique<engine::Engine>(platform, _options.seed);
    if (_options.autoplay)
        _platform.SetInputFilter([this](engine::PointerState& pointer, std::vector<engine::Key>&) {
            if (_player) _player->Decide(pointer);
        });
    Build(std::move(data), true);
    if (LiveReload && _options.watch) _watch = std::make_unique<ContentWatch>(_contentDir);
    if (_options.onBuilt) _options.onBuilt(*_content);
}

GameRun::~GameRun() {
    if (!_finished) Finish();
}

void GameRun::Build(ContentData data, bool first) {
    _lastGood = data;
    _content = std::make_unique<content::GameContent>(*_engine, std::move(data), first);
    _report = _engine->scene().CreateObject("LevelReport").AddComponent<LevelReport>();
    _report->Setup(*_content, [this](const LevelStats& s) {
        _result.levels.push_back(s);
        if (_options.onLevel) _options.onLevel(s);
    });
    // The hand draws from its own generator: the game's draws stay those of the same seed with the
    // perfect player.
    constexpr std::uint64_t kHandSalt = 0x68756d616e68616eull;
    const std::uint64_t handSeed =
        _options.seed
            ? *_options.seed ^ kHandSalt
            : static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    _player = std::make_unique<AutoPlayer>(*_engine, *_content, _options.human, handSeed);
    _engine->scene().CreateObject("DesktopControls").AddComponent<DesktopControls>().Setup(*_content);
    if (LiveReload && (_options.reloadKey || _options.watch)) _notice = ReloadNotice::Build(_engine->scene());
}

std::string GameRun::Reload() {
    std::optional<ContentData> data;
    std::string error;
    try {
        data = ContentData::Load(_contentDir);
    } catch (const content::ContentError& e) {
        error = e.what();
    }
    if (data) {
        for (const auto& line : data->warnings) engine::Log::Warn("{}", line);
        if (_report) _completedBefore += _report->completed();
        SaveNow();  // the switches of a pause menu open over the old content
        // Everything built on the old content goes first: the scene, then whatever tweens were
        // still to run on it.
        _player.reset();
        _content.reset();
        _engine->tweens().KillAll();
        try {
            Build(std::move(*data), false);
        } catch (const std::exception& e) {
            // Data the reader took that the game cannot be built on: back to the last good content.
            error = e.what();
            _player.reset();
            _content.reset();
            _engine->tweens().KillAll();
            Build(*_lastGood, false);
        }
    }
    // Paths are long; the file's name is what the designer looks for.
    std::string shown = error;
    if (const std::string folder = (_contentDir / "").string(); shown.rfind(folder, 0) == 0)
        shown.erase(0, folder.size());
    if (error.empty()) {
        engine::Log::Info("Content reloaded from {}: the level starts again", _contentDir.string());
        if (_notice) _notice->ShowReloaded();
    } else {
        engine::Log::Error("Content not reloaded, playing on with the last good content: {}", error);
        if (_notice) _notice->ShowError("Content not reloaded: " + shown);
    }
    return error;
}

const ReloadNotice* GameRun::notice() const {
    return _notice.Get();
}

bool GameRun::Done() const {
    if (_options.frames >= 0 && _result.frames >= _options.frames) return true;
    if (_options.levels >= 0 && _report && _completedBefore + _report->completed() >= _options.levels)
        return true;
    return _options.shouldStop && _options.shouldStop();
}

bool GameRun::Step() {
    if (_finished || Done()) return false;
    if (!_engine->Frame()) return false;
    ++_result.frames;
    if (_platform.WentToBackground()) {
        SaveNow();
        engine::AnalyticsClient::Instance().OnBackground();
    }
    if (_options.afterFrame) _options.afterFrame();
    // Between frames, where nothing of the old scene is running.
    if (LiveReload &&
        ((_options.reloadKey && _platform.KeyDown(engine::Key::F5)) || (_watch && _watch->Changed())))
        Reload();
    return true;
}

void GameRun::SaveNow() {
    if (_finished || !_engine) return;
    for (PauseState* pause : _engine->scene().FindObjectsOfType<PauseState>(true))
        pause->SaveChangedSettings();
}

RunResult GameRun::Finish() {
    if (_finished) return _result;
    SaveNow();
    _finished = true;
    _platform.SetInputFilter(nullptr);
    _result.gameSeconds = _engine->clock().time();
    _result.headX = _content->head().transform().position().x;
    // The player and the content go before the analytics flush, the engine last: the same order
    // as the scope of a run.
    _player.reset();
    _content.reset();
    engine::AnalyticsClient::Instance().Shutdown();
    return _result;
}

}  // namespace chowline::play
