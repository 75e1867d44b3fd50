// The chowline executable: parses the command line, picks a backend and runs the game.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "Options.h"
#include "content/ContentData.h"
#include "content/GameRunner.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/platform/Devices.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#if CHOWLINE_HAS_WINDOW
#include "engine/core/Engine.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/gl/GlRenderer.h"
#endif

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

chowline::content::RunOptions BaseRun(const chowline::app::Options& o) {
    chowline::content::RunOptions run;
    run.seed = o.seed;
    run.autoplay = o.autoplay;
    run.levels = o.levels;
    run.frames = o.frames;
    run.contentDir = o.contentDir;
    run.onLevel = [](const chowline::content::LevelStats& s) { std::cout << s.Line() << std::endl; };
    return run;
}

void Report(const chowline::content::RunResult& result) {
    engine::Log::Info("Played {} frames, {:.2f} s of game time, {} levels", result.frames, result.gameSeconds,
                      result.levels.size());
}

int RunHeadless(const chowline::app::Options& o) {
    auto dir = PrepareDataDir(o);
    engine::HeadlessPlatform platform(dir);
    platform.SetDevice(*engine::FindDevice(o.device));
    Report(chowline::content::RunGame(platform, BaseRun(o)));
    return 0;
}

#if CHOWLINE_HAS_WINDOW
int RunWindow(const chowline::app::Options& o) {
    engine::SdlPlatformOptions po;
    po.device = *engine::FindDevice(o.device);
    if (!o.dataDir.empty()) {
        std::string error;
        if (!engine::EnsureDirectory(o.dataDir, &error))
            engine::Log::Error("The data folder cannot be used ({}); nothing will be saved", error);
        po.dataDir = o.dataDir;
    }
    po.fps = o.fps;
    po.fixedStep = o.step;
    engine::SdlPlatform platform(po);
    std::unique_ptr<engine::GlRenderer> renderer;
    bool shotDone = o.screenshot.empty();
    auto run = BaseRun(o);
    run.onBuilt = [&](chowline::content::GameContent&) {
        renderer = std::make_unique<engine::GlRenderer>(platform);
        engine::Engine& e = engine::Engine::Get();
        e.SetRenderHook([&] {
            renderer->Render(e.scene());
            if (!shotDone && e.clock().time() >= o.screenshotAt) {
                shotDone = true;
                if (renderer->Screenshot(o.screenshot))
                    engine::Log::Info("Screenshot at {:.2f} s written to {}", e.clock().time(), o.screenshot);
                else
                    engine::Log::Error("Screenshot could not be written to {}", o.screenshot);
            }
        });
    };
    // A screenshot run without other limits ends once the picture is taken.
    if (!o.screenshot.empty() && o.levels < 0 && o.frames < 0) run.shouldStop = [&] { return shotDone; };
    auto result = chowline::content::RunGame(platform, run);
    renderer.reset();
    Report(result);
    return 0;
}
#endif
}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    auto options = chowline::app::ParseOptions(argc, argv, exitCode);
    if (!options) return exitCode;
    try {
#if CHOWLINE_HAS_WINDOW
        if (!options->headless) return RunWindow(*options);
#else
        if (!options->headless) engine::Log::Info("No window backend in this build: running headless");
#endif
        return RunHeadless(*options);
    } catch (const chowline::content::ContentError& e) {
        std::cerr << "chowline: content: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "chowline: " << e.what() << "\n";
        return 1;
    }
}
