#include "play/GameRun.h"

#include "content/GameContent.h"
#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/head/HeadView.h"
#include "game/states/PauseState.h"
#include "play/AutoPlayer.h"
#include "play/DesktopControls.h"

namespace chowline::play {

GameRun::GameRun(engine::Platform& platform, RunOptions options)
    : _platform(platform), _options(std::move(options)) {
    using content::ContentData;
    ContentData data =
        ContentData::Load(_options.contentDir.empty() ? ContentData::DefaultDir() : _options.contentDir);
    for (const auto& line : data.warnings) engine::Log::Warn("{}", line);
    _engine = std::make_unique<engine::Engine>(platform, _options.seed);
    _content = std::make_unique<content::GameContent>(*_engine, std::move(data));
    _report = _engine->scene().CreateObject("LevelReport").AddComponent<LevelReport>();
    _report->Setup(*_content, [this](const LevelStats& s) {
        _result.levels.push_back(s);
        if (_options.onLevel) _options.onLevel(s);
    });
    _player = std::make_unique<AutoPlayer>(*_engine, *_content);
    if (_options.autoplay) _player->Install();
    _engine->scene().CreateObject("DesktopControls").AddComponent<DesktopControls>().Setup(*_content);
    if (_options.onBuilt) _options.onBuilt(*_content);
}

GameRun::~GameRun() {
    if (!_finished) Finish();
}

bool GameRun::Done() const {
    if (_options.frames >= 0 && _result.frames >= _options.frames) return true;
    if (_options.levels >= 0 && _report && _report->completed() >= _options.levels) return true;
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
