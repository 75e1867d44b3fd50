#pragma once
// One run of the game, stepped a frame at a time by whoever owns the loop: the desktop and headless
// runs call Step() in a loop, the browser calls it from its animation frame. Built with the
// content, the level report, the built-in player and the desktop controls; built anew, in the same
// engine, when the content is reloaded.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "content/ContentData.h"

#include "engine/core/Ref.h"
#include "play/GameRunner.h"

namespace engine {
class Engine;
class Platform;
}  // namespace engine

namespace chowline::play {

class AutoPlayer;
class ContentWatch;
class ReloadNotice;

class GameRun {
public:
    // Loads the content and composes the game on `platform`. Throws ContentError for bad content.
    GameRun(engine::Platform& platform, RunOptions options);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Plays one frame. False when the run is over (levels, frames, a stop request or the platform
    // quitting); then call Finish().
    bool Step();
    // Tears the game down, flushes analytics and hands back what the run did. Call once. What waits
    // to be saved is saved first (SaveNow).
    RunResult Finish();
    // Saves at once what the game keeps until later: the switches toggled in an open pause menu.
    // For a page being hidden or closed, and a window closing.
    void SaveNow();

    // Reads the content folder again. When it loads, the game is built anew with it (the saved
    // level starts again: the one being played) and the screen says so; when it does not, the
    // screen shows the error (file, line, what is wrong) until a reload succeeds, and the game plays
    // on with the content it has. Call between frames. Returns the error, empty when reloaded.
    std::string Reload();

    content::GameContent& content() { return *_content; }
    const ReloadNotice* notice() const;
    bool finished() const { return _finished; }

private:
    bool Done() const;
    // Builds the game on `data`; `first`: at the start of the run (analytics start only then).
    void Build(content::ContentData data, bool first);

    engine::Platform& _platform;
    RunOptions _options;
    RunResult _result;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<content::GameContent> _content;
    engine::Ref<LevelReport> _report;
    std::unique_ptr<AutoPlayer> _player;
    std::filesystem::path _contentDir;
    std::optional<content::ContentData> _lastGood;  // what the game was last built on
    std::unique_ptr<ContentWatch> _watch;
    engine::Ref<ReloadNotice> _notice;
    int _completedBefore = 0;  // levels finished before the last reload
    bool _finished = false;
};

}  // namespace chowline::play
