/*
 * Turns argv into a checked Options, or into an exit code and a message. The helpers at the top
 * judge number texts; wrapped as CLI validators they run inside the parse, and only for options
 * that were given, so an absent option keeps its default from Options. Rules between options are
 * declared as needs and excludes. What the parser cannot express is checked after the parse: the
 * seed, the log level from the environment, the device name, the paths and the options of the
 * balance report. Those later checks stop at the first fault, with one line on stderr and exit
 * code 2.
 */
#include "Options.h"

#include <CLI/CLI.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <regex>
#include <string_view>
#include <vector>

#include "engine/core/Text.h"
#include "engine/platform/Devices.h"

namespace chowline::app {

namespace {

// Numbers are read in decimal only, as --seed is: left to the option parser, "0x10" would be read
// as 16 and "010" as 8. Whole numbers are digits with an optional minus (so that "-1" gets the
// range message); leading zeros are dropped, so "010" is ten. Other numbers are decimal notation
// with an optional exponent ("0.02", "1e-3"), never hexadecimal ("0x1p-5").
bool IsDigits(std::string_view text) {
    // Empty text does not count as digits; without this test all_of would accept it, and a lone
    // "-" would pass as a whole number.
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Returns the error text, empty when the number is good, as a CLI validator must. It edits `text`
// in place, so the caller goes on with the shortened digits.
std::string DecimalWholeNumber(std::string& text) {
    const size_t sign = !text.empty() && text[0] == '-' ? 1 : 0;
    if (!IsDigits(std::string_view(text).substr(sign)))
        return fmt::format("\"{}\" is not a whole number written in decimal digits",
                           engine::PrintableText(text));
    // Capped at the last character so that zero keeps one digit: "000" finds no other digit, drops
    // two and leaves "0". "-007" has its sign at 0 and its first digit to keep at 3, so two
    // characters go and "-7" is left.
    const size_t firstDigit = std::min(text.find_first_not_of('0', sign), text.size() - 1);
    text.erase(sign, firstDigit - sign);
    return {};
}

std::string DecimalNumber(const std::string& text) {
    // Built once, on first use. regex_match must cover the whole text, so "1.5s" fails, while
    // "5.", ".5" and "+2e3" pass.
    static const std::regex decimal(R"([-+]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][-+]?[0-9]+)?)");
    if (std::regex_match(text, decimal)) return {};
    return fmt::format("\"{}\" is not a number written in decimal", engine::PrintableText(text));
}

// A finite decimal number from `lo` to `hi`: "nan" and "inf" are refused with the range, not let
// through (a comparison with NaN is always false).
CLI::Validator Between(double lo, double hi) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            const std::string range = fmt::format("{} is not a number from {} to {}", text, lo, hi);
            char* end = nullptr;
            // strtod comes before the decimal test so that "nan", "inf" and an overflowing "1e999"
            // get the range message. It also reads hexadecimal, but "0x1p-5" is finite, so it
            // falls through to DecimalNumber and is refused there.
            const double value = std::strtod(text.c_str(), &end);
            if (end != text.c_str() && *end == '\0' && !std::isfinite(value)) return range;
            if (std::string error = DecimalNumber(text); !error.empty()) return error;
            // Both ends belong to the range.
            return value >= lo && value <= hi ? std::string() : range;
        },
        fmt::format("NUMBER in [{} - {}]", lo, hi));
}

// A decimal whole number from `lo` to `hi`. Attached with transform, not check: the option then
// converts the digits without their leading zeros.
CLI::Validator WholeBetween(long long lo, long long hi, std::string name) {
    return CLI::Validator(
        [lo, hi](std::string& text) -> std::string {
            if (std::string error = DecimalWholeNumber(text); !error.empty()) return error;
            // On overflow strtoll returns the nearest limit and sets errno, but it never clears
            // errno on success, hence the reset. With AtLeast the upper bound is that very limit,
            // so 9223372036854775808 would pass as the largest value if errno were not tested.
            errno = 0;
            long long value = std::strtoll(text.c_str(), nullptr, 10);
            if (errno == 0 && value >= lo && value <= hi) return {};
            if (hi == std::numeric_limits<long long>::max()) return fmt::format("must be at least {}", lo);
            return fmt::format("{} is not a whole number from {} to {}", text, lo, hi);
        },
        std::move(name));
}

// A decimal whole number of at least `lo`.
CLI::Validator AtLeast(long long lo) {
    // The largest long long as the upper bound also selects the shorter "must be at least"
    // message.
    return WholeBetween(lo, std::numeric_limits<long long>::max(), fmt::format("INT >= {}", lo));
}

// The seed: digits only, 0 to 2^64 - 1. A sign or a larger value is refused rather than wrapped or
// clamped, which would quietly play another run than the one asked for.
std::optional<std::uint64_t> ParseSeed(const std::string& text) {
    std::uint64_t seed = 0;
    // For an unsigned type from_chars takes neither "-" nor "+" and reports overflow in `ec`. It
    // stops quietly at the first non-digit, so "12x" yields 12 with `end` at the "x"; comparing
    // `end` with the end of the text refuses that.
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
    // The validator does not see the default of -1, which therefore stays usable as "no limit" for
    // --levels and --frames.
    app.add_option("--levels", o.levels, "Stop after this many finished levels")->transform(AtLeast(1));
    app.add_option("--frames", o.frames, "Stop after this many frames")->transform(AtLeast(0));
    // Kept as text so that ParseSeed, not the option parser, decides what counts as a number.
    std::string seedText;
    auto* seed = app.add_option("--seed", seedText,
                                "Seed of the shared random generator (0 to 18446744073709551615): a "
                                "reproducible run");
    app.add_option("--data-dir", o.dataDir, "Folder for the settings, progress and analytics files");
    // The option is kept because its count matters later: "--device phone" names the default
    // device, yet it still pins the screen.
    auto* device =
        app.add_option("--device", o.device, "Screen of a known device: " + engine::KnownDeviceNames());
    app.add_option("--fps", o.fps, "Frame rate of the window when the driver has no vsync")
        ->transform(WholeBetween(1, 1000, "INT in [1 - 1000]"));
    app.add_option("--content", o.contentDir, "Folder of the content data files");
    auto* watch = app.add_flag("--watch", o.watch,
                               "Window: reload the content and start the level again whenever a content "
                               "file changes (F5 does it at any time)");
    app.add_option("--step", o.step,
                   "Every frame lasts this many seconds of game time (the window: fast, exact runs; "
                   "headless: 1/60 unless given)")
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
    app.add_flag("--strict", o.strict, "A scripted tap that meets no button stops the run (exit code 2)")
        ->needs(script);
    auto* record =
        app.add_option("--record", o.record, "Write the run's seed, device and inputs to a replay file");
    auto* replay =
        app.add_option("--replay", o.replay, "Play a replay file back headless, exactly as recorded");
    auto* balance =
        app.add_flag("--balance", o.balance, "Play every level with the built-in player and report");
    app.add_option("--runs", o.runs, "Runs per level of the balance report")
        ->transform(AtLeast(1))
        ->needs(balance);
    app.add_option("--out", o.out, "Folder of the balance report's CSV and PNG")->needs(balance);
    auto* human =
        app.add_flag("--human", o.human,
                     "With --autoplay: the built-in player plays like a person (the --human-* limits)");
    // needs and excludes given a name look it up among the options added so far, so these calls
    // must come after the add_flag or add_option they mention.
    human->needs("--autoplay");
    // Collected because each of these is valid with either --human or --balance, and needs would
    // demand both. The loop after the parse tests it.
    const std::vector<CLI::Option*> humanLimits{
        app.add_option("--human-reaction", o.humanReaction,
                       "Human-like player: seconds from seeing food to moving for it (0.25)")
            ->check(Between(0.0, 5.0)),
        app.add_option("--human-speed", o.humanSpeed,
                       "Human-like player: fastest finger, centimetres per second on the screen (10)")
            ->check(Between(0.1, 1000.0)),
        app.add_option("--human-aim", o.humanAim,
                       "Human-like player: each aim lands up to this many millimetres off (1.5)")
            ->check(Between(0.0, 100.0)),
        app.add_option("--human-taps", o.humanTaps, "Human-like player: bonus taps per second (6)")
            ->check(Between(0.1, 60.0))};
    script->excludes("--autoplay");
    // A replay takes its seed and device from the file, and RunReplay passes on neither a level
    // nor a frame limit.
    for (const char* other : {"--autoplay", "--seed", "--device", "--levels", "--frames"})
        replay->excludes(other);
    replay->excludes(script)->excludes(record);
    // RunBalance reads none of these three, so giving one is refused rather than ignored.
    for (const char* other : {"--data-dir", "--levels", "--frames"}) balance->excludes(other);
    balance->excludes(script)->excludes(record)->excludes(replay);
    // A recording keeps the content it started with, and the headless tools play without a window.
    for (const char* other : {"--headless", "--record"}) watch->excludes(other);
    watch->excludes(replay)->excludes(balance);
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
    // Tests whether the option was given, not whether its text is empty, so an empty seed is
    // refused instead of meaning "no seed".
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
        // A variable that is set but empty counts as unset. The variable is not read when
        // --log-level is given, so a bad value in it does no harm then.
        logLevel = env && *env ? env : "info";
        if (!engine::ParseLogLevel(logLevel)) {
            std::cerr << "chowline: CHOWLINE_LOG_LEVEL: \"" << engine::PrintableText(logLevel)
                      << "\" is not one of error, warn, info, debug\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    // The dereference relies on ParseLogLevel knowing the four names that IsMember lets through.
    o.logLevel = *engine::ParseLogLevel(logLevel);
    // main.cpp dereferences FindDevice(o.device) without a test and depends on this check.
    if (!engine::FindDevice(o.device)) {
        std::cerr << "chowline: --device: unknown device \"" << engine::PrintableText(o.device)
                  << "\"; known: " << engine::KnownDeviceNames() << "\n";
        exitCode = 2;
        return std::nullopt;
    }
    o.followWindow = device->count() == 0 && seed->count() == 0 && o.step <= 0.f && o.screenshot.empty() &&
                     o.script.empty() && o.record.empty();
    std::error_code ec;
    // The error_code overloads do not throw: a path that cannot be examined, like a missing one,
    // passes here and is left to CheckDataDir.
    if (!o.dataDir.empty() && std::filesystem::exists(o.dataDir, ec) &&
        !std::filesystem::is_directory(o.dataDir, ec)) {
        std::cerr << "chowline: --data-dir: " << o.dataDir << " is not a folder\n";
        exitCode = 2;
        return std::nullopt;
    }
    // Refused now, as --record is, rather than found out when the run is over.
    if (!o.frameTimes.empty() && std::filesystem::is_directory(o.frameTimes, ec)) {
        std::cerr << "chowline: --frame-times: " << o.frameTimes << " is a folder, not a file\n";
        exitCode = 2;
        return std::nullopt;
    }
    // The reverse of --out needing --balance, so the two come only as a pair.
    if (o.balance && o.out.empty()) {
        std::cerr << "chowline: --balance needs --out DIR, the folder of the report\n";
        exitCode = 2;
        return std::nullopt;
    }
    for (const CLI::Option* limit : humanLimits) {
        // Asks for the count because the limits have defaults, so their values cannot show whether
        // one was given.
        if (limit->count() > 0 && !o.human && !o.balance) {
            std::cerr << "chowline: " << limit->get_name() << " needs --autoplay --human or --balance\n";
            exitCode = 2;
            return std::nullopt;
        }
    }
    // --at refuses negative times, so a negative value here means it was not given, and the
    // picture is due from time 0.
    if (!o.screenshot.empty() && o.screenshotAt < 0.f) o.screenshotAt = 0.f;
    return o;
}

}  // namespace chowline::app
