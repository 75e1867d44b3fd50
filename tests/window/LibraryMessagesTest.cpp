// What the libraries under SDL say about themselves stays off the console unless the log level is
// debug: ALSA, made to fail by a configuration that names a sound card no machine has, reports
// its error at the debug level, and the game's own line says that it runs silent.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/Process.h"
#include "support/TempDir.h"
#include "window/TestDisplay.h"

namespace {

using window_test::TestDisplay;

TEST(LibraryMessagesTest, AlsaErrorsAreDebugLinesOnly) {
    const std::string display = TestDisplay::Ensure();
    TempDir dir;
    const auto config = dir.path() / "asound.conf";
    std::ofstream(config) << "pcm.!default { type hw card 99 }\nctl.!default { type hw card 99 }\n";
    std::vector<std::string> env = {"DISPLAY=" + display, "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=alsa",
                                    "ALSA_CONFIG_PATH=" + config.string(), "CHOWLINE_LOG_LEVEL="};
#if defined(__SANITIZE_ADDRESS__)
    env.push_back("ASAN_OPTIONS=detect_leaks=0");  // the X and Mesa libraries' own (GameWindowTest)
#endif
    for (const char* level : {"info", "debug"}) {
        auto r = testsupport::Run({CHOWLINE_BINARY, "--frames", "2", "--data-dir",
                                   (dir.path() / "data").string(), "--log-level", level},
                                  env);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find("No audio device, the game runs silent"), std::string::npos) << r.err;
        const bool debug = std::string(level) == "debug";
        EXPECT_EQ(r.err.find("ALSA lib") != std::string::npos, debug) << level << ": " << r.err;
        if (debug) {
            EXPECT_NE(r.err.find("[debug] ALSA lib"), std::string::npos) << r.err;
        }
    }
}

}  // namespace
