#pragma once
// One run of the game, stepped a frame at a time by whoever owns the loop: the desktop and headless
// runs call Step() in a loop, the browser calls it from its animation frame. Built once with the
// content, the level report, the built-in player and the desktop controls.
#include <memory>

#include "engine/core/Ref.h"
#include "play/GameRunner.h"

namespace engine {
class Engine;
class Platform;
}  // namespace engine

namespace chowline::play {

class AutoPlayer;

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

    content::GameContent& content() { return *_content; }
    bool finished() const { return _finished; }

private:
    bool Done() const;

    engine::Platform& _platform;
    RunOptions _options;
    RunResult _result;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<content::GameContent> _content;
    engine::Ref<LevelReport> _report;
    std::unique_ptr<AutoPlayer> _player;
    bool _finished = false;
};

}  // namespace chowline::play
