#pragma once
// The command line of the chowline executable, parsed and checked. Bad values are refused with one
// clear line and exit code 2.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Log.h"

namespace chowline::app {

struct Options {
    bool headless = false;
    bool autoplay = false;
    int levels = -1;
    long frames = -1;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string device = "phone";
    // The window's screen takes the window's shape when it is resized: a plain interactive window
    // only. A run given --device, --seed, --step, --screenshot, --script or --record keeps the
    // device's screen, letterboxed into a resized window, so that it plays and draws the same.
    bool followWindow = false;
    int fps = 60;
    std::string contentDir;
    bool watch = false;  // the window reloads the content when a content file changes
    std::string screenshot;
    float screenshotAt = -1.f;
    // Seconds of game time per window frame (0: the real clock).
    float step = 0.f;
    // A scripted tap that meets no button is an error (exit code 2), not a warning.
    bool strict = false;
    // Tester and designer tools.
    std::string script;  // timed pointer and key actions drive the input
    std::string record;  // the run's inputs go to this replay file
    std::string replay;  // plays a replay file back headless
    // The human-like player: with --autoplay it plays the game, and the balance report plays beside
    // the built-in player with these limits.
    bool human = false;
    float humanReaction = 0.25f;  // seconds
    float humanSpeed = 10.f;      // finger, centimetres per second
    float humanAim = 1.5f;        // millimetres
    float humanTaps = 6.f;        // per second
    bool balance = false;
    int runs = 10;
    std::string out;
    bool stats = false;
    std::string frameTimes;
    // --log-level, else CHOWLINE_LOG_LEVEL, else info.
    engine::LogLevel logLevel = engine::LogLevel::Info;
};

// Parses argv. Returns nullopt with `exitCode` set when the program should stop now (help,
// version: 0; a bad value: 2, after printing the reason to stderr).
std::optional<Options> ParseOptions(int argc, char** argv, int& exitCode);

}  // namespace chowline::app
