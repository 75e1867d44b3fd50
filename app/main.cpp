// The chowline executable: parses the command line, picks a backend and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdint>
#include <iostream>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"

int main(int argc, char** argv) {
    CLI::App app{"Chowline: steer the head under the food, reach the target weight, tap fast."};
    app.set_version_flag("--version", std::string("chowline ") + CHOWLINE_VERSION);
    bool headless = false;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    long frames = -1;
    app.add_flag("--headless", headless, "Run without a window (fixed-step clock, no sleeping)");
    app.add_option("--seed", seed, "Seed of the shared random generator (reproducible runs)");
    app.add_option("--data-dir", dataDir, "Folder for settings, progress and analytics files");
    app.add_option("--frames", frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return e.get_exit_code() == 0 ? 0 : (code == 0 ? 0 : 2);
    }

    if (!dataDir.empty()) {
        std::string error;
        if (!engine::EnsureDirectory(dataDir, &error)) {
            std::cerr << "chowline: --data-dir: " << error << "\n";
            return 2;
        }
    }
    engine::HeadlessPlatform platform(dataDir);
    engine::Engine engine(platform, seed);
    if (!headless) engine::Log::Info("No window backend yet: running headless");
    long ran = 0;
    while ((frames < 0 || ran < frames) && engine.Frame()) ++ran;
    engine::Log::Info("Ran {} frames", ran);
    return 0;
}
