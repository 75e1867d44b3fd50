/*
 * Wires scripts, recordings and replays around play::RunGame. PlayWithTools checks the script,
 * gathers the seed, content fingerprint and saved files for the recording's header, and only then
 * starts the game on the device or on the recorder wrapped around it. For a replay, LoadReplayFor
 * compares the version and fingerprint with the present ones, and ReplayRecording restores the
 * saved files, runs the game on a ReplayPlatform and collects the differences. In both directions
 * the starting state must be in place before RunGame is called.
 */
#include "play/tools/ToolRuns.h"

#include <fmt/format.h>

#include <optional>
#include <random>

#include "content/ContentData.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "play/tools/RecordingPlatform.h"
#include "play/tools/ReplayPlatform.h"
#include "play/tools/Script.h"

namespace chowline::tools {

namespace {

// Recording and replay checks both resolve an empty folder here, so their fingerprints refer to
// the same default content.
std::filesystem::path ContentFolder(const std::filesystem::path& dir) {
    return dir.empty() ? content::ContentData::DefaultDir() : dir;
}

std::vector<std::string> Lines(const std::vector<play::LevelStats>& levels) {
    std::vector<std::string> lines;
    for (const auto& s : levels) lines.push_back(s.Line());
    return lines;
}

}  // namespace

play::RunResult PlayWithTools(engine::Platform& device, play::RunOptions run, const ToolInputs& tools) {
    std::optional<ScriptPlayer> script;
    if (!tools.script.empty()) {
        CheckScriptFits(tools.script, device.ScreenSize(), tools.scriptName);
        script.emplace(tools.script, tools.scriptName);
        if (tools.strict) {
            // The caller's condition is moved out before the member is overwritten, then asked as
            // well; it may be empty, and calling an empty std::function throws. `script` is
            // captured by reference, which holds because the game runs inside this function.
            auto stop = std::move(run.shouldStop);
            run.shouldStop = [&script, stop] { return !script->Misses().empty() || (stop && stop()); };
        }
    }
    std::optional<RecordingPlatform> recorder;
    if (!tools.record.empty()) {
        if (!run.seed) {
            std::random_device device;
            // random_device yields 32-bit values, so two are joined into one 64-bit seed. The cast
            // comes first because shifting a 32-bit value by 32 is undefined. The seed is stored
            // in `run`, so the game and the header share it.
            run.seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
            engine::Log::Info("Recording with the fresh seed {}", *run.seed);
        }
        ReplayHeader header;
        header.version = CHOWLINE_VERSION;
        header.content = content::ContentData::Load(ContentFolder(run.contentDir)).fingerprint;
        header.seed = *run.seed;
        header.device = tools.deviceName;
        // The files are read before the game starts, so the header holds the state the run began
        // with and not what it saved later.
        for (const auto& name : SavedFileNames()) {
            // The game's own small files; what is not one (a link, a pipe, far too large) is left
            // out of the recording, as the game itself will not read it either.
            engine::FileRead read =
                engine::ReadWholeFile(device.DataDir() / name, MaxSavedFileBytes, engine::Links::Refuse);
            // A missing file is left out silently; one that exists but cannot be read is logged,
            // and the recording goes on without it.
            if (read.bytes)
                header.files[name] = std::move(*read.bytes);
            else if (!read.missing)
                engine::Log::Error("Recording without {}: {}", name, read.error);
        }
        recorder.emplace(device, tools.record, std::move(header));
    }
    engine::Platform& platform = recorder ? static_cast<engine::Platform&>(*recorder) : device;
    // The script goes onto the same platform the game is given, which is the recorder when there
    // is one.
    if (script) script->Install(platform);
    play::RunResult result = play::RunGame(platform, run);
    // Comes before Finish, so a strict run that missed throws without closing its recording.
    if (script && tools.strict && !script->Misses().empty())
        throw ScriptError(script->Misses().front() + " (--strict)");
    if (recorder) {
        recorder->Finish(Lines(result.levels));
        engine::Log::Info("Recorded {} frames into {}", result.frames, tools.record.string());
    }
    return result;
}

ReplayLog LoadReplayFor(const std::filesystem::path& file, const std::filesystem::path& contentDir) {
    const std::string name = file.string();
    ReplayLog log = LoadReplay(file);
    const ReplayHeader& h = log.header;
    if (h.version != CHOWLINE_VERSION)
        throw ReplayError(
            fmt::format("{} was recorded by chowline {}; this is chowline {}, which cannot replay it", name,
                        h.version, CHOWLINE_VERSION));
    auto folder = ContentFolder(contentDir);
    auto data = content::ContentData::Load(folder);
    if (data.fingerprint != h.content)
        throw ReplayError(
            fmt::format("{} was recorded with other content (fingerprint {}); the content in {} has "
                        "fingerprint {}. Replay it with the content it was made with (--content)",
                        name, h.content, folder.string(), data.fingerprint));
    // A recording without an end is still replayed; only the comparison of level lines in
    // ReplayRecording is dropped for it.
    if (!log.end)
        engine::Log::Error("{} has no end line: the recording was cut short; replaying its {} frames", name,
                           log.frames.size());
    return log;
}

ReplayOutcome ReplayRecording(const ReplayLog& log, const std::filesystem::path& contentDir,
                              const std::filesystem::path& dataDir,
                              std::function<void(const play::LevelStats&)> onLevel) {
    const ReplayHeader& h = log.header;
    // Empty but for the lock of the process running the replay.
    std::error_code ec;
    // If the folder cannot be opened, the iterator is at its end at once and `empty` stays true,
    // which is why `ec` is tested too.
    bool empty = true;
    for (const auto& item : std::filesystem::directory_iterator(dataDir, ec))
        if (item.path().filename() != engine::DataFolderLockName) empty = false;
    if (!empty || ec)
        throw ReplayError(
            fmt::format("the data folder {} is not empty: a replay starts from the recorded saved "
                        "files, so give it an empty or new folder",
                        dataDir.string()));
    for (const auto& [fileName, bytes] : h.files) {
        std::string error;
        if (!engine::WriteFileAtomic(dataDir / fileName, bytes, &error))
            throw ReplayError(
                fmt::format("cannot restore {} into {}: {}", fileName, dataDir.string(), error));
    }
    engine::HeadlessPlatform headless(dataDir);
    // An unknown device name is no error: the headless platform then keeps the screen it started
    // with.
    if (const auto* device = engine::FindDevice(h.device)) headless.SetDevice(*device);
    ReplayPlatform platform(headless, log);
    play::RunOptions run;
    run.seed = h.seed;
    run.contentDir = contentDir;
    run.onLevel = std::move(onLevel);

    ReplayOutcome outcome;
    outcome.result = play::RunGame(platform, run);
    auto& problems = outcome.problems;
    // Playing fewer frames than recorded means the game ended by itself before the replay asked it
    // to stop.
    if (platform.FramesPlayed() != static_cast<long>(log.frames.size()))
        problems.push_back(fmt::format("the run ended after {} of the {} recorded frames",
                                       platform.FramesPlayed(), log.frames.size()));
    problems.insert(problems.end(), platform.Divergences().begin(), platform.Divergences().end());
    if (log.end) {
        auto lines = Lines(outcome.result.levels);
        // Compares the text of the lines, so the message can show two equal counts when only the
        // contents differ.
        if (lines != log.end->levels)
            problems.push_back(
                fmt::format("the replay finished {} levels with other lines than the recording's {}",
                            lines.size(), log.end->levels.size()));
    }
    return outcome;
}

}  // namespace chowline::tools
