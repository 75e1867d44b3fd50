// The chowline executable: parses the command line, picks a backend and runs the game.
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "DataFolderLock.h"
#include "FrameTimes.h"
#include "Options.h"
#include "content/ContentData.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RichText.h"
#include "play/GameRunner.h"
#include "play/tools/Balance.h"
#include "play/tools/ToolRuns.h"
#if CHOWLINE_HAS_WINDOW
#include "engine/platform/WindowModule.h"
#endif

namespace {

// Makes sure the data folder can be used, says so once when it cannot, and removes the temporary
// files of saves that were cut off.
void CheckDataDir(const std::filesystem::path& dir) {
    std::string error;
    if (!engine::EnsureDirectory(dir, &error)) {
        engine::ReportSaveFailure(engine::SaveKind::DataFolder, dir,
                                  "The data folder cannot be used (" + error + "); nothing will be saved");
    } else if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        engine::ReportSaveFailure(engine::SaveKind::DataFolder, dir,
                                  "The data folder " + dir.string() + " cannot be written (" +
                                      std::strerror(errno) + "); nothing will be saved");
    } else if (auto removed = engine::RemoveStaleTempFiles(dir)) {
        engine::Log::Info("Removed {} temporary file(s) left in {} by a save that was cut off", removed,
                          dir.string());
    }
}

// A run refused because another process plays on its data folder (exit code 3).
struct FolderInUse : std::runtime_error {
    using std::runtime_error::runtime_error;
};
constexpr int FolderInUseExit = 3;

// Takes the data folder for this run, or throws FolderInUse naming the process that holds it. A
// folder where no lock can be made (read-only, missing) is used unlocked: nothing is saved there.
chowline::app::DataFolderLock LockDataDir(const std::filesystem::path& dir) {
    using chowline::app::DataFolderLock;
    DataFolderLock lock;
    std::string holder;
    switch (lock.Acquire(dir, &holder)) {
        case DataFolderLock::Outcome::Held:
            break;
        case DataFolderLock::Outcome::Taken:
            throw FolderInUse("the data folder " + dir.string() + " is in use by another Chowline (" +
                              holder + "); close that one first, or give this one its own --data-dir");
        case DataFolderLock::Outcome::NoLock:
            engine::Log::Info("The data folder {} is not locked against a second game: {}", dir.string(),
                              holder);
            break;
    }
    return lock;
}

// The data folder: the one given, or a fresh temporary one for a headless run without it.
std::filesystem::path PrepareDataDir(const chowline::app::Options& o) {
    std::filesystem::path dir = o.dataDir;
    if (dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "chowline-XXXXXX").string();
        // mkdtemp replaces the X characters in the string's own buffer, so tmpl holds the real
        // folder name afterwards. The folder is not removed at the end of the run.
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary data folder");
        dir = tmpl;
        engine::Log::Info("No --data-dir given: saving to the temporary folder {}", dir.string());
    }
    CheckDataDir(dir);
    return dir;
}

// What a long run must keep flat: the live scene objects, routines and tweens, and the resident memory.
std::string StatsLine(int level) {
    engine::Engine& engine = engine::Engine::Get();
    long rssKb = -1;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long pages = 0, resident = 0;
        // The second number in statm is the resident size in pages: 5000 pages of 4096 bytes give
        // 5000 * 4 = 20000 kB. If the file cannot be opened or read, the line shows -1.
        if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2)
            rssKb = resident * (::sysconf(_SC_PAGESIZE) / 1024);
        std::fclose(f);
    }
    return "stats level " + std::to_string(level) + ": objects " +
           std::to_string(engine.scene().ObjectCount()) + ", routines " +
           std::to_string(engine.routines().Count()) + ", tweens " +
           std::to_string(engine.tweens().ActiveCount()) + ", rss " + std::to_string(rssKb) + " kB";
}

void PrintLevel(const chowline::play::LevelStats& s) {
    // endl flushes, so a reader on a pipe sees the line when the level ends and not when the
    // buffer fills.
    std::cout << s.Line() << std::endl;
}

void LogPlayed(const chowline::play::RunResult& r) {
    engine::Log::Info("Played {} frames, {:.2f} s of game time, {} levels, head at x {:.3f}", r.frames,
                      r.gameSeconds, r.levels.size(), r.headX);
}

chowline::tools::ToolInputs ToolsFor(const chowline::app::Options& o) {
    chowline::tools::ToolInputs tools{{}, o.script, o.record, o.device, o.strict};
    if (!o.script.empty()) {
        tools.script = chowline::tools::LoadScript(o.script);
        chowline::tools::CheckScriptFits(tools.script, engine::FindDevice(o.device)->size, o.script);
    }
    return tools;
}

chowline::play::HumanLimits HumanLimitsOf(const chowline::app::Options& o) {
    return {o.humanReaction, o.humanSpeed, o.humanAim, o.humanTaps};
}

chowline::play::RunOptions BaseRun(const chowline::app::Options& o) {
    chowline::play::RunOptions run;
    run.seed = o.seed;
    run.autoplay = o.autoplay;
    if (o.human) run.human = HumanLimitsOf(o);
    run.levels = o.levels;
    run.frames = o.frames;
    run.contentDir = o.contentDir;
    run.onLevel = [stats = o.stats](const chowline::play::LevelStats& s) {
        PrintLevel(s);
        if (stats) std::cout << StatsLine(s.level) << std::endl;
    };
    return run;
}

int RunHeadless(const chowline::app::Options& o) {
    auto tools = ToolsFor(o);
    auto dir = PrepareDataDir(o);
    auto lock = LockDataDir(dir);
    // The fixed step of game time per frame: --step, or a 60th of a second.
    engine::HeadlessPlatform platform(dir, o.step > 0.f ? o.step : 1.f / 60.f);
    platform.SetDevice(*engine::FindDevice(o.device));
    auto run = BaseRun(o);
    chowline::app::FrameTimes frameTimes(o.frameTimes, run);
    auto result = chowline::tools::PlayWithTools(platform, run, tools);
    LogPlayed(result);
    return 0;
}

#if CHOWLINE_HAS_WINDOW
int RunWindow(const chowline::app::Options& o) {
    auto tools = ToolsFor(o);
    engine::WindowOptions wo;
    wo.device = *engine::FindDevice(o.device);
    chowline::app::DataFolderLock lock;
    if (!o.dataDir.empty()) {
        CheckDataDir(o.dataDir);
        lock = LockDataDir(o.dataDir);
        wo.dataDir = o.dataDir;
    }
    wo.fps = o.fps;
    wo.fixedStep = o.step;
    wo.followWindow = o.followWindow;
    auto window = engine::OpenWindow(wo);
    // The desktop's own preference folder is known once the window's backend has found it.
    if (o.dataDir.empty() && !window->platform().DataDir().empty())
        lock = LockDataDir(window->platform().DataDir());
    bool shotDone = o.screenshot.empty();
    auto run = BaseRun(o);
    // F5 reloads the content; not while recording, whose replay must meet the content it began with.
    run.reloadKey = o.record.empty();
    run.watch = o.watch;
    run.onBuilt = [&](chowline::content::GameContent&) {
        window->StartRenderer();
        engine::Engine& e = engine::Engine::Get();
        e.SetRenderHook([&] {
            window->Render(e.scene());
            if (!shotDone && e.clock().time() >= o.screenshotAt) {
                shotDone = true;
                if (window->Screenshot(o.screenshot))
                    engine::Log::Info("Screenshot at {:.2f} s written to {}", e.clock().time(), o.screenshot);
                else
                    engine::Log::Error("Screenshot could not be written to {}", o.screenshot);
            }
        });
    };
    // A screenshot run without other limits ends once the picture is taken.
    if (!o.screenshot.empty() && o.levels < 0 && o.frames < 0) run.shouldStop = [&] { return shotDone; };
    chowline::app::FrameTimes frameTimes(o.frameTimes, run);
    auto result = chowline::tools::PlayWithTools(window->platform(), run, tools);
    window->StopRenderer();
    LogPlayed(result);
    return 0;
}
#endif

int RunReplay(const chowline::app::Options& o) {
    auto log = chowline::tools::LoadReplayFor(o.replay, o.contentDir);
    auto dir = PrepareDataDir(o);
    auto lock = LockDataDir(dir);
    auto outcome = chowline::tools::ReplayRecording(log, o.contentDir, dir, PrintLevel);
    LogPlayed(outcome.result);
    if (!outcome.problems.empty()) {
        std::cerr << "chowline: the replay of " << o.replay << " went differently from the recording:\n";
        for (size_t i = 0; i < outcome.problems.size() && i < 5; ++i)
            std::cerr << "  " << outcome.problems[i] << "\n";
        return 1;
    }
    engine::Log::Info("The replay matched the recording");
    return 0;
}

int RunBalance(const chowline::app::Options& o) {
    namespace tools = chowline::tools;
    tools::BalanceOptions b;
    b.runs = o.runs;
    b.firstSeed = o.seed.value_or(1);
    b.contentDir = o.contentDir;
    b.device = o.device;
    b.human = HumanLimitsOf(o);
    int last = 0;
    tools::BalancePlayer lastPlayer = tools::BalancePlayer::BuiltIn;
    b.onRun = [&last, &lastPlayer](const tools::BalanceRow& r) {
        if (r.level != last || r.player != lastPlayer)
            std::cerr << (last ? "\n" : "") << "level " << r.level << ", " << tools::PlayerName(r.player)
                      << ": ";
        last = r.level;
        lastPlayer = r.player;
        std::cerr << (r.finished ? "." : "x") << std::flush;
    };
    auto rows = tools::RunBalance(b);
    std::cerr << "\n";
    std::filesystem::path out = o.out;
    std::string error;
    if (!engine::EnsureDirectory(out, &error) ||
        !engine::WriteFileAtomic(out / "balance.csv", tools::BalanceCsv(rows), &error)) {
        std::cerr << "chowline: --out: cannot write " << (out / "balance.csv").string() << ": " << error
                  << "\n";
        return 1;
    }
    std::cout << tools::BalanceTable(rows) << "Wrote " << (out / "balance.csv").string() << "\n";
    auto plot = tools::PlotBalance(out / "balance.csv", out / "balance.png", tools::DefaultPlotScript());
    if (plot.kind == tools::PlotOutcome::Made) {
        std::cout << "Wrote " << plot.message << "\n";
        return 0;
    }
    std::cerr << "chowline: no balance.png: " << plot.message << "\n";
    return plot.kind == tools::PlotOutcome::NoMatplotlib ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Under a file-size limit (ulimit -f) the kernel would kill the game at the first write past
    // it. Ignored, that write fails with EFBIG, and the failed-save path reports it once and keeps
    // the old files.
    ::signal(SIGXFSZ, SIG_IGN);
    int exitCode = 0;
    auto options = chowline::app::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    engine::Log::SetLevel(options->logLevel);
    // The rules' colour tags become colours on a terminal; a pipe or a file gets them as written.
    if (engine::Log::ConsoleShowsColor()) engine::Log::SetConsoleText(engine::ui::RichTextForTerminal);
    try {
        if (options->balance) return RunBalance(*options);
        if (!options->replay.empty()) return RunReplay(*options);
#if CHOWLINE_HAS_WINDOW
        if (!options->headless) return RunWindow(*options);
#else
        if (!options->headless) engine::Log::Info("No window backend in this build: running headless");
#endif
        return RunHeadless(*options);
    } catch (const chowline::tools::ScriptError& e) {
        std::cerr << "chowline: --script: " << e.what() << "\n";
        return 2;
    } catch (const chowline::tools::ReplayError& e) {
        std::cerr << "chowline: " << (options->replay.empty() ? "--record: " : "--replay: ") << e.what()
                  << "\n";
        return 2;
    } catch (const chowline::content::ContentError& e) {
        std::cerr << "chowline: content: " << e.what() << "\n";
        return 1;
    } catch (const FolderInUse& e) {
        std::cerr << "chowline: " << e.what() << "\n";
        return FolderInUseExit;
    } catch (const std::exception& e) {
        std::cerr << "chowline: " << e.what() << "\n";
        return 1;
    }
}
