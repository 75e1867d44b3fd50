#include "Options.h"

#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>

#include "engine/platform/Devices.h"

namespace chowline::app {

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App app{"Chowline: hold a finger down and drag to steer the head under the food; reach the target\n"
                 "weight, then tap fast in the bonus phase."};
    app.set_version_flag("--version", std::string("chowline ") + CHOWLINE_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window: fixed-step clock, no sleeping");
    app.add_flag("--autoplay", o.autoplay, "The built-in player steers and taps");
    app.add_option("--levels", o.levels, "Stop after this many finished levels")->check(CLI::PositiveNumber);
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", o.seed, "Seed of the shared random generator: a reproducible run");
    app.add_option("--data-dir", o.dataDir, "Folder for the settings, progress and analytics files");
    app.add_option("--device", o.device, "Screen of a known device: " + engine::KnownDeviceNames());
    app.add_option("--fps", o.fps, "Frame rate of the window when the driver has no vsync")
        ->check(CLI::Range(1, 1000));
    app.add_option("--content", o.contentDir, "Folder of the content data files");
    app.add_option("--step", o.step, "Window: every frame lasts this many seconds of game time (fast, exact runs)")
        ->check(CLI::Range(0.0, 0.1));
    app.add_flag(
        "--stats", o.stats,
        "After each level, print the scene's object, routine and tween counts and the memory in use");
    auto* shot = app.add_option("--screenshot", o.screenshot, "Write a PNG of the window to this file");
    app.add_option("--at", o.screenshotAt, "Game time in seconds of the screenshot")->needs(shot)->check(CLI::NonNegativeNumber);
    auto* script =
        app.add_option("--script", o.script, "Drive the pointer and keys from a file of timed actions");
    auto* record =
        app.add_option("--record", o.record, "Write the run's seed, device and inputs to a replay file");
    auto* replay =
        app.add_option("--replay", o.replay, "Play a replay file back headless, exactly as recorded");
    auto* balance =
        app.add_flag("--balance", o.balance, "Play every level with the built-in player and report");
    app.add_option("--runs", o.runs, "Runs per level of the balance report")
        ->check(CLI::PositiveNumber)
        ->needs(balance);
    app.add_option("--out", o.out, "Folder of the balance report's CSV and PNG")->needs(balance);
    script->excludes("--autoplay");
    for (const char* other : {"--autoplay", "--seed", "--device", "--levels", "--frames"}) replay->excludes(other);
    replay->excludes(script)->excludes(record);
    for (const char* other : {"--data-dir", "--levels", "--frames"}) balance->excludes(other);
    balance->excludes(script)->excludes(record)->excludes(replay);
    app.add_option("--frame-times", o.frameTimes,
                   "Write how long each frame took, in milliseconds, one a line, to this file");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    } catch (const CLI::CallForVersion& e) {
        exitCode = app.exit(e);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        std::cerr << "chowline: " << e.what() << "\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (!engine::FindDevice(o.device)) {
        std::cerr << "chowline: --device: unknown device \"" << o.device << "\"; known: " << engine::KnownDeviceNames()
                  << "\n";
        exitCode = 2;
        return std::nullopt;
    }
    std::error_code ec;
    if (!o.dataDir.empty() && std::filesystem::exists(o.dataDir, ec) && !std::filesystem::is_directory(o.dataDir, ec)) {
        std::cerr << "chowline: --data-dir: " << o.dataDir << " is not a folder\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (o.balance && o.out.empty()) {
        std::cerr << "chowline: --balance needs --out DIR, the folder of the report\n";
        exitCode = 2;
        return std::nullopt;
    }
    if (!o.screenshot.empty() && o.screenshotAt < 0.f) o.screenshotAt = 0.f;
    return o;
}

}  // namespace chowline::app
