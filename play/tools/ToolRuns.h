#pragma once
// The tester tools' runs, as the command line starts them: a run driven by a script and/or
// recorded into a replay file, and the headless replay of such a file. Bad scripts, replay files,
// content or folders throw ScriptError or ReplayError (the command line exits with code 2).
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "play/GameRunner.h"
#include "play/tools/ReplayFile.h"
#include "play/tools/Script.h"

namespace engine {
class Platform;
}

namespace chowline::tools {

struct ToolInputs {
    std::vector<ScriptAction> script;  // empty: no script
    std::string scriptName;            // the script's file, for messages
    std::filesystem::path record;      // empty: no recording
    std::string deviceName;            // kept in the recording
    // A scripted tap that meets no button ends the run with a ScriptError instead of a warning.
    bool strict = false;
};

// Plays `run` on `device`; a script drives the pointer, a recording keeps every input. A recorded
// run without a seed gets a fresh one (logged), so it can be replayed. A script's misses are logged
// with their lines; with `strict` the first one stops the run and throws ScriptError.
play::RunResult PlayWithTools(engine::Platform& device, play::RunOptions run, const ToolInputs& tools);

struct ReplayOutcome {
    play::RunResult result;
    // What went differently from the recording; empty when the replay matched it.
    std::vector<std::string> problems;
};

// Reads a replay file and checks it can be replayed here: made by this version, with the content in
// `contentDir` (empty: the default content).
ReplayLog LoadReplayFor(const std::filesystem::path& file, const std::filesystem::path& contentDir);

// Replays `log` headless in `dataDir`, which must be empty: the recorded saved files are put there
// first.
ReplayOutcome ReplayRecording(const ReplayLog& log, const std::filesystem::path& contentDir,
                              const std::filesystem::path& dataDir,
                              std::function<void(const play::LevelStats&)> onLevel);

}  // namespace chowline::tools
