#pragma once
// Runs the game: builds the content in an engine over a platform, optionally with the built-in
// player, and plays frames until enough levels are done, the frame budget is spent or the platform
// asks to quit. Shared by the executable, the balance report and the benchmarks.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "play/HumanHand.h"
#include "play/LevelReport.h"

namespace engine {
class Platform;
}

namespace chowline::content {
class GameContent;
}

namespace chowline::play {

struct RunOptions {
    std::optional<std::uint64_t> seed;
    bool autoplay = false;
    // With autoplay: the built-in player plays within a person's limits (its errors are seeded from
    // `seed`).
    std::optional<HumanLimits> human;
    int levels = -1;                   // stop after this many finished levels (-1: no limit)
    long frames = -1;                  // stop after this many frames (-1: no limit)
    std::filesystem::path contentDir;  // empty: ContentData::DefaultDir()
    // F5 reloads the content between frames and starts the current level again with it (window
    // runs); with `watch`, so does any change to a content file.
    bool reloadKey = false;
    bool watch = false;
    std::function<void(const LevelStats&)> onLevel;
    // Called after the game is built, before the first frame (tools hook in here); not again when
    // a reload builds it anew.
    std::function<void(content::GameContent&)> onBuilt;
    // Called after every frame.
    std::function<void()> afterFrame;
    // Checked before every frame: true ends the run.
    std::function<bool()> shouldStop;
};

struct RunResult {
    std::vector<LevelStats> levels;
    long frames = 0;
    float gameSeconds = 0.f;
    float headX = 0.f;  // where the head stood when the run ended
};

// Plays on `platform` (its data folder holds the saved files). Throws ContentError for bad content.
RunResult RunGame(engine::Platform& platform, const RunOptions& options);

}  // namespace chowline::play
