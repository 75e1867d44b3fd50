/*
 * Runs the analytics helper through two launches over one data folder and compares the events left
 * in the local file. Launch builds a platform, engine, client and helper, and hooks the client
 * into the helper's static interface for as long as it lives. Because both launches share the
 * folder, the second one sees the stored session count and device id of the first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/services/AmplitudeHelper.h"
#include "support/TempDir.h"

using namespace chowline;

namespace {

// One launch of the game over a data folder: its own engine, client and helper.
struct Launch {
    explicit Launch(const std::filesystem::path& dir) : platform(dir, 1.f / 60) {
        // The client is set for the whole class, not for one helper, so only one Launch may be
        // alive at a time.
        AmplitudeHelper::UseClient(&client);
        // Reports each environment variable as unset, so the machine running the test has no
        // influence.
        helper.Env = [](const std::string&) { return std::optional<std::string>(); };
    }
    ~Launch() {
        // The body runs before the members are destroyed, so the client shuts down while the
        // engine still exists, and the static pointer is cleared before it could dangle.
        client.Shutdown();
        AmplitudeHelper::UseClient(nullptr);
    }
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 1};
    engine::AnalyticsClient client;
    AmplitudeHelper& helper = engine.scene().CreateObject("Analytics").AddComponent<AmplitudeHelper>();
};

// The game's events in the local event file (the client's own session events left out).
std::vector<nlohmann::json> GameEvents(const std::filesystem::path& dir) {
    std::vector<nlohmann::json> out;
    std::ifstream in(dir / engine::AnalyticsClient::LocalFileName);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json event = nlohmann::json::parse(line);
        // rfind with position 0 matches only at the start, so this is a prefix test.
        if (event["event_type"].get<std::string>().rfind(engine::AnalyticsClient::ReservedPrefix, 0) == 0)
            continue;
        out.push_back({{"type", event["event_type"]}, {"props", event["event_properties"]}});
    }
    return out;
}

TEST(AmplitudeHelperTest, SessionsAreCountedPerInstallationAndLevelsSentFromOne) {
    TempDir dir;
    std::string deviceId;
    {
        Launch first(dir.path());
        EXPECT_TRUE(first.helper.gameObject().keptAcrossLoads());
        AmplitudeHelper::LogEventLevelComplete(4);  // before StartMe: dropped
        first.helper.StartMe();
        engine::Log::Capture log;
        AmplitudeHelper::LogEventLevelStart(0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "<color=blue>Level 1 started</color>"));
        AmplitudeHelper::LogEventLevelComplete(0);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "<color=blue>Level 1 completed</color>"));
        deviceId = first.platform.DeviceId();
    }
    {
        Launch second(dir.path());
        second.helper.StartMe();
        EXPECT_EQ(second.engine.prefs().GetInt("session_count"), 2);
    }
    using nlohmann::json;
    // Levels are passed from 0 and sent from 1. The session count sent is the one before this
    // launch, 0 and then 1, while the prefs end at 2. The early level 4 call left no event.
    const std::vector<json> expected = {
        {{"type", "session_first"}, {"props", json::object()}},
        {{"type", "session_start"}, {"props", {{"session_count", 0}, {"custom_id", deviceId}}}},
        {{"type", "level_started"}, {"props", {{"level_id", 1}}}},
        {{"type", "level_completed"}, {"props", {{"level_id", 1}}}},
        {{"type", "session_start"}, {"props", {{"session_count", 1}, {"custom_id", deviceId}}}},
    };
    EXPECT_EQ(GameEvents(dir.path()), expected);
}

}  // namespace
