// The chowline executable: parses the command line, picks a backend and runs the game.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "Options.h"
#include "content/ContentData.h"
#include "content/GameRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/tween/TweenManager.h"

namespace {

// The data folder: the one given, or a fresh temporary one for a headless run without it.
std::filesystem::path PrepareDataDir(const chowline::app::Options& o) {
    std::filesystem::path dir = o.dataDir;
    if (dir.empty()) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "chowline-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) throw std::runtime_error("cannot make a temporary data folder");
        dir = tmpl;
        engine::Log::Info("No --data-dir given: saving to the temporary folder {}", dir.string());
    }
    std::string error;
    if (!engine::EnsureDirectory(dir, &error)) {
        engine::ReportSaveFailure(dir,
                                  "The data folder cannot be used (" + error + "); nothing will be saved");
    } else if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        engine::ReportSaveFailure(dir, "The data folder " + dir.string() + " cannot be written (" +
                                           std::strerror(errno) + "); nothing will be saved");
    } else if (auto removed = engine::RemoveStaleTempFiles(dir)) {
        engine::Log::Info("Removed {} temporary file(s) left in {} by a save that was cut off", removed,
                          dir.string());
    }
    return dir;
}

// What a long run must keep flat: the live scene objects, routines and tweens, and the resident memory.
std::string StatsLine(int level) {
    engine::Engine& engine = engine::Engine::Get();
    long rssKb = -1;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        long pages = 0, resident = 0;
        if (std::fscanf(f, "%ld %ld", &pages, &resident) == 2)
            rssKb = resident * (::sysconf(_SC_PAGESIZE) / 1024);
        std::fclose(f);
    }
    return "stats level " + std::to_string(level) + ": objects " +
           std::to_string(engine.scene().ObjectCount()) + ", routines " +
           std::to_string(engine.routines().Count()) + ", tweens " +
           std::to_string(engine.tweens().ActiveCount()) + ", rss " + std::to_string(rssKb) + " kB";
}

int RunHeadless(const chowline::app::Options& o) {
    auto dir = PrepareDataDir(o);
    engine::HeadlessPlatform platform(dir);
    platform.SetDevice(*engine::FindDevice(o.device));
    chowline::content::RunOptions run;
    run.seed = o.seed;
    run.autoplay = o.autoplay;
    run.levels = o.levels;
    run.frames = o.frames;
    run.contentDir = o.contentDir;
    run.onLevel = [stats = o.stats](const chowline::content::LevelStats& s) {
        std::cout << s.Line() << std::endl;
        if (stats) std::cout << StatsLine(s.level) << std::endl;
    };
    auto result = chowline::content::RunGame(platform, run);
    engine::Log::Info("Played {} frames, {:.2f} s of game time, {} levels", result.frames, result.gameSeconds,
                      result.levels.size());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = chowline::app::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    try {
        if (!options->headless) engine::Log::Info("No window backend in this build: running headless");
        return RunHeadless(*options);
    } catch (const chowline::content::ContentError& e) {
        std::cerr << "chowline: content: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "chowline: " << e.what() << "\n";
        return 1;
    }
}
