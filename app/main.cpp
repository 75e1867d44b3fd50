// The chowline executable: parses the command line, picks a backend and runs the game.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "FrameTimes.h"
#include "Options.h"
#include "content/ContentData.h"
#include "content/GameRunner.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/platform/headless/HeadlessPlatform.h"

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
    if (!engine::EnsureDirectory(dir, &error))
        engine::Log::Error("The data folder cannot be used ({}); nothing will be saved", error);
    return dir;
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
    run.onLevel = [](const chowline::content::LevelStats& s) { std::cout << s.Line() << std::endl; };
    chowline::app::FrameTimes frameTimes(o.frameTimes, run);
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
