// The client without a server: the local event file, the choice of mode, and session events.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "support/TempDir.h"
#include "tests/engine/analytics/AnalyticsTestSupport.h"

using namespace engine;
using namespace analytics_test;
using nlohmann::json;

namespace {

// Parses the file line by line. json::parse throws on a line that is not whole JSON, so a torn or
// glued record fails the calling test here, before any field is compared.
std::vector<json> LocalEvents(const std::filesystem::path& dir) {
    std::vector<json> events;
    for (const auto& line : ReadLines(dir / AnalyticsClient::LocalFileName))
        events.push_back(json::parse(line));
    return events;
}

TEST(AnalyticsLocal, EventsGoToTheLocalFileAndNothingIsQueued) {
    TempDir dir;
    AnalyticsClient client(FastOptions());
    client.SetDataFolder(dir.path());
    EXPECT_EQ(client.LogEvent("too_early"), "");  // before Init: skipped
    ASSERT_TRUE(client.Init(""));
    EXPECT_EQ(client.Mode(), AnalyticsMode::LocalFile);

    std::string id1 = client.LogEvent("level_completed", {{"level_id", 3}});
    std::string id2 =
        client.LogEvent("odd_text", {{"name", "caf\xff"}});  // not UTF-8: repaired, still logged
    // Null properties are taken and come back as an empty object, unlike the array below, which is
    // refused.
    std::string id3 = client.LogEvent("no_properties", nullptr);
    // The capture opens only now, so its two errors belong to the array properties and the empty
    // event name; too_early ran before it, and too_late runs after the count is read.
    Log::Capture log;
    EXPECT_EQ(client.LogEvent("bad", json::array({1, 2})), "");
    EXPECT_EQ(client.LogEvent(""), "");
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    client.Shutdown();
    EXPECT_EQ(client.LogEvent("too_late"), "");

    auto events = LocalEvents(dir.path());
    // Of the seven LogEvent calls only the three that returned an id may leave a record.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["event_type"], "level_completed");
    EXPECT_EQ(events[0]["event_properties"], json({{"level_id", 3}}));
    EXPECT_EQ(events[0]["insert_id"], id1);
    // The test sets no device id, so the client has to use the one kept in the data folder; asking
    // for it afterwards must give the same id.
    EXPECT_EQ(events[0]["device_id"], engine::LoadOrCreateDeviceId(dir.path()));  // the folder's device id
    for (const char* field : {"session_id", "time"})
        EXPECT_TRUE(events[0][field].is_number_integer()) << field;
    EXPECT_EQ(events[1]["insert_id"], id2);
    EXPECT_EQ(events[2]["event_properties"], json::object());
    EXPECT_EQ(events[2]["insert_id"], id3);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / AnalyticsClient::QueueFolderName));
}

// The file starts with one whole line and a second that stops mid-record with no newline.
// Appending straight after it would join "next" to the torn text, giving a line that does not
// parse and losing the new event too.
TEST(AnalyticsLocal, TornLastLineIsCutBeforeAppending) {
    TempDir dir;
    auto file = dir.path() / AnalyticsClient::LocalFileName;
    {
        std::ofstream out(file);
        out << R"({"event_type":"whole","event_properties":{},"device_id":"d","session_id":1,"time":1,)"
            << R"("insert_id":"00000000-0000-4000-8000-000000000000"})"
            << "\n"
            << R"({"event_type":"torn","event_prop)";
    }
    // Has to be open before Init, or a message logged while the file is being opened would be
    // missed.
    Log::Capture log;
    AnalyticsClient client(FastOptions());
    client.SetDataFolder(dir.path());
    ASSERT_TRUE(client.Init(""));
    client.LogEvent("next");
    client.Shutdown();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged last record"));
    auto events = LocalEvents(dir.path());  // every line parses
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["event_type"], "whole");
    EXPECT_EQ(events[1]["event_type"], "next");
}

TEST(AnalyticsLocal, SettingsDecideTheMode) {
    struct Case {
        const char* url;
        const char* key;
        AnalyticsMode mode;
        // True when Init must log an error about the settings themselves before falling back to
        // the local file.
        bool error;
    };
    const Case cases[] = {
        {"", "", AnalyticsMode::LocalFile, false},
        {"http://127.0.0.1:9/batch", ProjectKey, AnalyticsMode::Server, false},
        {"https://collect.example.com/batch", "not-a-key", AnalyticsMode::LocalFile, true},
        {"http://collect.example.com/batch", ProjectKey, AnalyticsMode::LocalFile, true},
        {"", "ABCDEF", AnalyticsMode::LocalFile, true},
    };
    for (const auto& c : cases) {
        TempDir dir;
        Log::Capture log;
        {
            AnalyticsOptions options = FastOptions();
            options.shutdownWait = std::chrono::milliseconds(0);
            AnalyticsClient client(options);
            client.SetDataFolder(dir.path());
            client.SetServerUrl(c.url);
            ASSERT_TRUE(client.Init(c.key));
            EXPECT_EQ(client.Mode(), c.mode) << c.url << " " << c.key;
            EXPECT_FALSE(client.Init(c.key)) << "a second Init is refused";
        }
        // The refused second Init accounts for one error in each case, and rejected settings add
        // another: two empty strings give 1, "ABCDEF" without an address gives 2.
        EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 2u : 1u) << c.url << " " << c.key;
        EXPECT_EQ(std::filesystem::exists(dir.path() / AnalyticsClient::QueueFolderName),
                  c.mode == AnalyticsMode::Server);
    }
    AnalyticsClient noFolder;
    Log::Capture log;
    EXPECT_FALSE(noFolder.Init(ProjectKey));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no data folder"));
}

TEST(AnalyticsLocal, SessionEventsFollowStartBackgroundAndExit) {
    TempDir dir;
    auto options = FastOptions();
    std::int64_t now = 1'000'000;
    // Captured by reference, so each change to now moves the client's clock at once and minutes
    // pass without sleeping. Both clients below share it, so now has to outlive them.
    options.wallClockMs = [&] { return now; };
    const std::int64_t minute = 60'000;
    {
        AnalyticsClient client(options);
        client.SetDataFolder(dir.path());
        client.SetTrackSessionEvents(true);
        ASSERT_TRUE(client.Init(""));
        client.LogEvent("session_start", {{"session_count", 0}});  // the game's own event of that name
        now += minute;
        client.OnBackground();
        now += 4 * minute;  // back within 5 minutes: the same session
        client.OnForeground();
        client.LogEvent("a");
        const std::int64_t left = now;
        client.OnBackground();
        // From 1,300,000 this gives 1,600,001, one millisecond past the limit. OnForeground is not
        // called, so LogEvent itself has to notice that the old session is over.
        now += 5 * minute + 1;  // away for more than 5 minutes: the next event opens a new session
        const std::int64_t back = now;
        client.LogEvent("b");
        Log::Capture log;
        EXPECT_EQ(client.LogEvent(AnalyticsClient::SessionEndEvent), "");  // the client's names are its own
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        now += minute;
        client.Shutdown();

        struct Expected {
            std::string type;
            std::int64_t time, session;
        };
        const std::string start = AnalyticsClient::SessionStartEvent, end = AnalyticsClient::SessionEndEvent;
        // In file order. The first session's end carries 1,300,000, when the game left, and not
        // 1,600,001, when "b" opened the next session. The short absence before "a" leaves no
        // record. Shutdown dates the last end 1,660,001, as the game was still in use.
        const Expected expected[] = {
            {start, 1'000'000, 1'000'000}, {"session_start", 1'000'000, 1'000'000},
            {"a", left, 1'000'000},        {end, left, 1'000'000},
            {start, back, back},           {"b", back, back},
            {end, back + minute, back},
        };
        auto events = LocalEvents(dir.path());
        // Must stop the test on a mismatch, since the loop indexes expected by the number of
        // events read.
        ASSERT_EQ(events.size(), std::size(expected));
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i]["event_type"], expected[i].type) << i;
            EXPECT_EQ(events[i]["time"], expected[i].time) << i;
            EXPECT_EQ(events[i]["session_id"], expected[i].session) << i;
        }
    }
    // An exit after a long time in the background dates the end when the game left.
    TempDir other;
    // No event is logged with this client, so the two records expected are the session's own start
    // and end. The clock goes on from 1,660,001; Shutdown comes 600,000 ms later, yet the end must
    // still say 1,660,001.
    AnalyticsClient client(options);
    client.SetDataFolder(other.path());
    client.SetTrackSessionEvents(true);
    ASSERT_TRUE(client.Init(""));
    const std::int64_t left = now;
    client.OnBackground();
    now += 10 * minute;
    client.Shutdown();
    auto events = LocalEvents(other.path());
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["event_type"], AnalyticsClient::SessionEndEvent);
    EXPECT_EQ(events[1]["time"], left);
}

}  // namespace
