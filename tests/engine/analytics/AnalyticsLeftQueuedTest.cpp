// What the client says at shutdown about the events it could not deliver is true: they wait for
// the next launch only when they were written to the queue's files.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Log.h"
#include "support/ClosedPort.h"
#include "support/TempDir.h"
#include "tests/engine/analytics/AnalyticsTestSupport.h"

using namespace engine;
using namespace analytics_test;
using namespace std::chrono_literals;

namespace {

// What a client that logs three events for a server nobody runs says at its shutdown about them.
std::vector<std::string> ShutdownLines(const std::filesystem::path& data) {
    auto options = FastOptions();
    options.shutdownWait = 0ms;
    Log::Capture log;
    auto client = StartClient(data, "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/batch", options,
                              /*logging=*/true);
    EXPECT_EQ(client->Mode(), AnalyticsMode::Server);
    for (int i = 0; i < 3; ++i) client->LogEvent("e");
    client->Shutdown();
    std::vector<std::string> lines;
    for (const auto& line : log.Lines())
        if (line.text.find("next launch") != std::string::npos ||
            line.text.find("with this run") != std::string::npos)
            lines.push_back(line.text);
    return lines;
}

TEST(AnalyticsLeftQueued, EventsOnlyInMemoryAreNotSaidToWaitForTheNextLaunch) {
    TempDir dir;
    std::ofstream(dir.path() / AnalyticsClient::QueueFolderName) << "a file where the queue's folder goes";
    const auto lines = ShutdownLines(dir.path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0],
              "Analytics: 3 events were never written to the queue's files and are lost with this run");
}

TEST(AnalyticsLeftQueued, EventsSaidToWaitAreThereAtTheNextLaunch) {
    TempDir dir;
    const auto lines = ShutdownLines(dir.path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "Analytics: 3 events stay queued for the next launch");

    auto next = StartClient(dir.path(), "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/batch");
    EXPECT_EQ(next->QueuedCount(), 3u);
    next->Shutdown();
}

}  // namespace
