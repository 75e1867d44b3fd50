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
    auto* shot = app.add_option("--screenshot", o.screenshot, "Write a PNG of the window to this file");
    app.add_option("--at", o.screenshotAt, "Game time in seconds of the screenshot")->needs(shot)->check(CLI::NonNegativeNumber);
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
    if (!o.screenshot.empty() && o.screenshotAt < 0.f) o.screenshotAt = 0.f;
    return o;
}

}  // namespace chowline::app
