#include "Options.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/core/Text.h"
#include "engine/platform/Devices.h"

namespace chowline::app {

namespace {

// A finite number from `lo` to `hi`: "nan" and "inf" are refused with the range, not let through
// (a comparison with NaN is always false). Text that is no number is left to the conversion's
// own message.
CLI::Validator Between(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            char* end = nullptr;
            double value = std::strtod(text.c_str(), &end);
            if (end == text.c_str() || *end != '\0') return {};
            if (std::isfinite(value) && value >= lo && value <= hi) return {};
            return fmt::format("{} is not a number from {} to {}", text, lo, hi);
        },
        fmt::format("NUMBER in [{} - {}]", lo, hi));
}

// A whole number of at least `lo`.
CLI::Validator AtLeast(long long lo) {
    return CLI::Validator(
        [lo](std::string& text) -> std::string {
            char* end = nullptr;
            errno = 0;
            long long value = std::strtoll(text.c_str(), &end, 10);
            if (end == text.c_str() || *end != '\0') return {};
            if (errno == 0 && value >= lo) return {};
            return fmt::format("must be at least {}", lo);
        },
        fmt::format("INT >= {}", lo));
}

// The seed: digits only, 0 to 2^64 - 1. A sign or a larger value is refused rather than wrapped or
// clamped, which would quietly play another run than the one asked for.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t seed = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seed);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

}  // namespace

std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode) {
    Options o;
    CLI::App app{
        "Chowline: hold a finger down and drag to steer the head under the food; reach the target\n"
        "weight, then tap fast in the bonus phase."};
    app.set_version_flag("--version", std::string("chowline ") + CHOWLINE_VERSION);
    app.add_flag("--headless", o.headless, "Run without a window: fixed-step clock, no sleeping");
    app.add_flag("--autoplay", o.autoplay, "The built-in player steers and taps");
    app.add_option("--levels", o.levels, "Stop after this many finished levels")->check(AtLeast(1));
    app.add_option("--frames", o.frames, "Stop after this many frames")->check(AtLeast(0));
    std::string seedText;
    auto* seed = app.add_option("--seed", seedText,
                                "Seed of the shared random generator (0 to 18446744073709551615): a "
                                "reproducible run");
    app.add_option("--data-dir", o.dataDir, "Folder for the settings, progress and analytics files");
    app.add_option("--device", o.device, "Screen of a known device: " + engine::KnownDeviceNames());
    app.add_option("--fps", o.fps, "Frame rate of the window when the driver has no vsync")
        ->check(CLI::Range(1, 1000));
    app.add_option("--content", o.contentDir, "Folder of the content data files");
    app.add_option("--step", o.step,
                   "Window: every frame lasts this many seconds of game time (fast, exact runs)")
        ->check(Between(0.0, 0.1));
    app.add_flag(
        "--stats", o.stats,
        "After each level, print the scene's object, routine and tween counts and the memory in use");
    auto* shot = app.add_option("--screenshot", o.screenshot, "Write a PNG of the window to this file");
    app.add_option("--at", o.screenshotAt, "Game time in seconds of the screenshot")
        ->needs(shot)
        ->check(Between(0.0, 1e9));
    auto* script =
        app.add_option("--script", o.script, "Drive the pointer and keys from a file of timed actions");
    auto* record =
        app.add_option("--record", o.record, "Write the run's seed, device and inputs to a replay file");
    auto* replay =
        app.add_option("--replay", o.replay, "Play a replay file back headless, exactly as recorded");
    auto* balance =
        app.add_flag("--balance", o.balance, "Play every level with the built-in player and report");
    app.add_option("--runs", o.runs, "Runs per level of the balance report")
        ->check(AtLeast(1))
        ->needs(balance);
    app.add_option("--out", o.out, "Folder of the balance report's CSV and PNG")->needs(balance);
    script->excludes("--autoplay");
    for (const char* other : {"--autoplay", "--seed", "--device", "--levels", "--frames"})
        replay->excludes(other);
    replay->excludes(script)->excludes(record);
    for (const char* other : {"--data-dir", "--levels", "--frames"}) balance->excludes(other);
    balance->excludes(script)->excludes(record)->excludes(replay);
    app.add_option("--frame-times", o.frameTimes,
                   "Write how long each frame took, in milliseconds, one a line, to this file");
    std::string logLevel;
    app.add_option("--log-level", logLevel,
                   "The least important log lines written: error, warn, info (the default) or debug; "
                   "CHOWLINE_LOG_LEVEL sets it too")
        ->check(CLI::IsMember({"error", "warn", "info", "debug"}));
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
    if (seed->count() > 0) {
        o.seed = ParseSeed(seedText);
        if (!o.seed) {
            std::cerr << "chowline: --seed: \"" << engine::PrintableText(seedText)
                      << "\" is not a whole number from 0 to 18446744073709551615\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    if (logLevel.empty()) {
        const char* env = std::getenv("CHOWLINE_LOG_LEVEL");
        logLevel = env && *env ? env : "info";
        if (!engine::ParseLogLevel(logLevel)) {
            std::cerr << "chowline: CHOWLINE_LOG_LEVEL: \"" << engine::PrintableText(logLevel)
                      << "\" is not one of error, warn, info, debug\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    o.logLevel = *engine::ParseLogLevel(logLevel);
    if (!engine::FindDevice(o.device)) {
        std::cerr << "chowline: --device: unknown device \"" << engine::PrintableText(o.device)
                  << "\"; known: " << engine::KnownDeviceNames() << "\n";
        exitCode = 2;
        return std::nullopt;
    }
    std::error_code ec;
    if (!o.dataDir.empty() && std::filesystem::exists(o.dataDir, ec) &&
        !std::filesystem::is_directory(o.dataDir, ec)) {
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
