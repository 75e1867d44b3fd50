// The profiling option: --frame-times writes one non-negative duration per frame after the first, and a
// file that cannot be written is reported without failing the run.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/Process.h"
#include "support/TempDir.h"

namespace {

TEST(FrameTimesTest, OneDurationPerFrameAndAnUnwritableFileIsReported) {
    TempDir dir;
    const std::string file = (dir.path() / "frames.txt").string();
    auto run = testsupport::Run({CHOWLINE_BINARY, "--headless", "--autoplay", "--frames", "120", "--seed",
                                 "3", "--data-dir", dir.path().string(), "--frame-times", file});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::ifstream in(file);
    std::vector<double> millis;
    for (std::string line; std::getline(in, line);) millis.push_back(std::stod(line));
    ASSERT_EQ(millis.size(), 119u);  // between consecutive frame ends
    for (double ms : millis) EXPECT_GE(ms, 0.0);

    const std::string blocked = (dir.path() / "no-such-folder" / "frames.txt").string();
    auto refused = testsupport::Run({CHOWLINE_BINARY, "--headless", "--frames", "3", "--data-dir",
                                     dir.path().string(), "--frame-times", blocked});
    EXPECT_EQ(refused.exitCode, 0);
    EXPECT_NE((refused.out + refused.err).find("Frame times: cannot write " + blocked), std::string::npos)
        << refused.out << refused.err;
}

}  // namespace
