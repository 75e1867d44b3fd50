// Delivery to a real HTTP server on loopback: what is sent, when, and what happens on each answer.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"
#include "tests/engine/analytics/AnalyticsTestSupport.h"
#include "tests/engine/analytics/TestServer.h"

using namespace engine;
using namespace analytics_test;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

auto RequestCount(std::size_t n) {
    return [n](const std::vector<TestServer::Request>& r) { return r.size() >= n; };
}

TEST(AnalyticsDelivery, ThirtyEventsGoAsOneBatchWithTheDocumentedBody) {
    TestServer server;
    TempDir dir;
    auto options = FastOptions();
    std::atomic<std::int64_t> clock{1'700'000'000'000};
    options.wallClockMs = [&] { return clock.load(); };
    auto client = StartClient(dir.path(), server.Url(), options);
    ASSERT_EQ(client->Mode(), AnalyticsMode::Server);

    std::vector<std::string> ids;
    for (int i = 0; i < 30; ++i) {
        clock += 10;
        ids.push_back(client->LogEvent("level_started", {{"level_id", i + 1}}));
    }
    ASSERT_TRUE(server.WaitFor(RequestCount(1)));
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const json& body = requests[0].body;
    EXPECT_EQ(body["api_key"], ProjectKey);
    ASSERT_EQ(body["events"].size(), 30u);
    for (int i = 0; i < 30; ++i) {
        const json& e = body["events"][i];
        EXPECT_EQ(e["event_type"], "level_started");
        EXPECT_EQ(e["event_properties"], json({{"level_id", i + 1}}));
        EXPECT_EQ(e["device_id"], "device-1");
        EXPECT_EQ(e["session_id"], 1'700'000'000'000);
        EXPECT_EQ(e["time"], 1'700'000'000'000 + 10 * (i + 1));
        EXPECT_EQ(e["insert_id"], ids[i]);
        EXPECT_EQ(e.size(), 6u);
    }
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), 30u);
    EXPECT_TRUE(client->FlushAndWait(60s));
    client->Shutdown();

    // Delivered events are off the record: the next launch sends nothing again.
    auto next = StartClient(dir.path(), server.Url());
    EXPECT_EQ(next->QueuedCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / AnalyticsClient::LocalFileName));
}

TEST(AnalyticsDelivery, BackgroundPeriodicAndShutdownEachUpload) {
    TestServer server;
    {
        TempDir dir;
        auto client = StartClient(dir.path(), server.Url());
        std::string id = client->LogEvent("a");
        client->OnBackground();
        ASSERT_TRUE(server.WaitFor(RequestCount(1)));
        EXPECT_EQ(server.AcceptedIds(), std::vector<std::string>{id});
    }
    {
        TempDir dir;
        auto options = FastOptions();
        options.flushInterval = 20ms;
        auto client = StartClient(dir.path(), server.Url(), options);
        std::string id = client->LogEvent("b");
        ASSERT_TRUE(server.WaitFor(RequestCount(2)));
        EXPECT_EQ(server.AcceptedIds().back(), id);
    }
    {
        TempDir dir;
        auto client = StartClient(dir.path(), server.Url());
        std::string id1 = client->LogEvent("c");
        std::string id2 = client->LogEvent("d");
        client->Shutdown();
        auto ids = server.AcceptedIds();
        ASSERT_EQ(ids.size(), 4u);
        EXPECT_EQ(ids[2], id1);
        EXPECT_EQ(ids[3], id2);
        EXPECT_EQ(client->QueuedCount(), 0u);
    }
}

TEST(AnalyticsDelivery, ServerDownThenUpDeliversEverythingOnce) {
    TestServer server;
    int port = server.Port();
    std::string url = server.Url();
    server.Stop();  // connection refused from now on

    TempDir dir;
    auto options = FastOptions();
    options.flushQueueSize = 5;
    options.flushInterval = 5ms;
    auto client = StartClient(dir.path(), url, options);
    std::vector<std::string> logged;
    for (int i = 0; i < 40; ++i) logged.push_back(client->LogEvent("offline", {{"i", i}}));
    EXPECT_FALSE(client->FlushAndWait(50ms));
    EXPECT_EQ(client->QueuedCount(), 40u);

    server.Start(port);
    for (int i = 0; i < 10; ++i) logged.push_back(client->LogEvent("online", {{"i", i}}));
    ASSERT_TRUE(client->FlushAndWait(60s));
    EXPECT_EQ(server.AcceptedIds(), logged);  // each exactly once, in the order logged
}

TEST(AnalyticsDelivery, RetryableAnswersKeepTheBatchAndBackOff) {
    TestServer server;
    server.Script({500, 503, 429, 408});
    TempDir dir;
    auto options = FastOptions();
    options.backoffBase = 4ms;
    options.backoffCap = 16ms;
    std::vector<std::string> ids;
    Log::Capture log;
    {
        auto client = StartClient(dir.path(), server.Url(), options, /*logging=*/true);
        for (int i = 0; i < 5; ++i) ids.push_back(client->LogEvent("e", {{"i", i}}));
        ASSERT_TRUE(client->FlushAndWait(60s));
    }
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 5u);
    const int expected[] = {500, 503, 429, 408, 200};
    for (std::size_t r = 0; r < requests.size(); ++r) {
        EXPECT_EQ(requests[r].status, expected[r]);
        std::vector<std::string> sent;
        for (const auto& e : requests[r].body["events"]) sent.push_back(e["insert_id"]);
        EXPECT_EQ(sent, ids) << "request " << r << " re-sends the same events with the same insert_id";
    }
    // Delays double from the base up to the cap, each drawn between half and all of its step.
    const std::pair<int, int> bounds[] = {{2, 4}, {4, 8}, {8, 16}, {8, 16}};
    std::vector<int> delays;
    std::regex retry("retrying in ([0-9]+) ms");
    for (const auto& line : log.Lines()) {
        std::smatch m;
        if (std::regex_search(line.text, m, retry)) delays.push_back(std::stoi(m[1]));
    }
    ASSERT_EQ(delays.size(), 4u);
    for (std::size_t i = 0; i < delays.size(); ++i) {
        EXPECT_GE(delays[i], bounds[i].first) << i;
        EXPECT_LE(delays[i], bounds[i].second) << i;
    }
}

// Sizes of the requests, in order.
std::vector<std::size_t> BatchSizes(const TestServer& server) {
    std::vector<std::size_t> sizes;
    for (const auto& r : server.Requests()) sizes.push_back(r.body["events"].size());
    return sizes;
}

TEST(AnalyticsDelivery, ARefusedEventIsFoundByHalvingAndDroppedAloneOnceTheServerTakesOthers) {
    // 413 for a batch of more than 4 or for the huge event; 400 for the malformed one.
    struct Case {
        const char* property;
        int status;
    } cases[] = {{"huge", 413}, {"malformed", 400}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.property);
        TestServer server;
        server.SetMaxEvents(4);
        TempDir dir;
        std::vector<std::string> kept;
        Log::Capture log;
        {
            auto client = StartClient(dir.path(), server.Url());
            for (int i = 0; i < 10; ++i) {
                kept.push_back(client->LogEvent("e", {{"i", i}}));
                if (i == 6) client->LogEvent("e", {{c.property, std::string(100, 'x')}});
            }
            ASSERT_TRUE(client->FlushAndWait(60s));
        }
        EXPECT_EQ(server.AcceptedIds(), kept);  // every other event, once, in order
        // 11 goes as 6 + 5, the 6 as 3 + 3, the 5 (holding the bad event) as 3 + 2, that 3 as
        // 2 + 1, that 2 as 1 + 1: the event before the bad one goes, the bad one alone is refused.
        // The one after it is tried alone and taken, the bad one is refused once more and dropped,
        // and the last two go one by one (the sizes left over from the halving).
        EXPECT_EQ(BatchSizes(server), (std::vector<std::size_t>{11, 6, 3, 3, 5, 3, 2, 1, 1, 1, 1, 1, 1}));
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "HTTP " + std::to_string(c.status)));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "dropped it"));
    }
}

TEST(AnalyticsDelivery, AServerThatRefusesEveryUploadForAWhileLosesNothing) {
    // A proxy asking for a login (401, 407), a forbidden or wrong address (403, 404, 405, 410), a
    // size limit set to nothing (413), a front end calling every request malformed (400), an API
    // that refuses all (422): the events wait, one error line says so, then all of them go.
    for (int status : {400, 401, 403, 404, 405, 407, 410, 413, 422}) {
        SCOPED_TRACE(status);
        TestServer server;
        // Exactly 30 refusals, then the server holds the next upload until the test has looked at
        // the queue: where the client stands when the outage ends does not depend on the timing
        // (an end in the middle of a probe for a refused event would deliver a later event first).
        server.RefuseNextThenHang(status, 30);
        TempDir dir;
        Log::Capture log;
        std::vector<std::string> logged;
        auto options = FastOptions();
        options.requestTimeout = 120s;  // the held upload is answered, however slow the test is
        {
            auto client = StartClient(dir.path(), server.Url(), options);
            for (int i = 0; i < 12; ++i) logged.push_back(client->LogEvent("e", {{"i", i}}));
            client->OnBackground();
            // Several rounds of retries, each refused.
            ASSERT_TRUE(server.WaitFor([](const auto& r) { return r.size() >= 30; }, 120s));
            EXPECT_EQ(client->QueuedCount(), 12u);
            for (int i = 12; i < 15; ++i) logged.push_back(client->LogEvent("e", {{"i", i}}));
            server.SetHang(false);
            ASSERT_TRUE(client->FlushAndWait(120s));
        }
        EXPECT_EQ(server.AcceptedIds(), logged);  // each once, in the order logged
        // One line for the outage, however many retries it took.
        EXPECT_EQ(log.Count(LogLevel::Error), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "keeping them and retrying"));
    }
}

TEST(AnalyticsDelivery, AServerThatRefusesUploadsIsRetriedLessOften) {
    // Delays of the first failure: from backoffBase for a server in trouble (503), from the longer
    // refusedBackoffBase for one that refuses (401, 403, 404).
    auto options = FastOptions();
    options.backoffBase = 10ms;
    options.backoffCap = 20ms;
    options.refusedBackoffBase = 2000ms;
    options.refusedBackoffCap = 4000ms;
    for (int status : {503, 401, 403, 404}) {
        SCOPED_TRACE(status);
        TestServer server;
        server.Script({status});
        TempDir dir;
        Log::Capture log;
        auto client = StartClient(dir.path(), server.Url(), options, /*logging=*/true);
        client->LogEvent("e");
        client->OnBackground();
        ASSERT_TRUE(server.WaitFor(RequestCount(1)));
        std::regex first("(retrying in|first in) ([0-9]+) ms");
        int delay = -1;
        auto deadline = std::chrono::steady_clock::now() + 5s;
        while (delay < 0 && std::chrono::steady_clock::now() < deadline) {
            for (const auto& line : log.Lines()) {
                std::smatch m;
                if (std::regex_search(line.text, m, first)) delay = std::stoi(m[2]);
            }
            std::this_thread::sleep_for(1ms);
        }
        if (status == 503) {
            EXPECT_GE(delay, 5);
            EXPECT_LE(delay, 10);
        } else {
            EXPECT_GE(delay, 1000);
            EXPECT_LE(delay, 2000);
        }
        client->Shutdown();
    }
}

TEST(AnalyticsDelivery, QueueCapDropsTheOldestAndCountsThem) {
    TestServer server;
    int port = server.Port();
    std::string url = server.Url();
    server.Stop();
    TempDir dir;
    auto options = FastOptions();
    options.maxQueueEvents = 10;
    options.backoffBase = std::chrono::hours(1);  // nothing is retried until the test asks
    options.backoffCap = std::chrono::hours(1);
    std::vector<std::string> logged;
    Log::Capture log;
    {
        auto client = StartClient(dir.path(), url, options);
        for (int i = 0; i < 25; ++i) logged.push_back(client->LogEvent("e", {{"i", i}}));
        EXPECT_EQ(client->QueuedCount(), 10u);
        server.Start(port);
        ASSERT_TRUE(client->FlushAndWait(60s));
    }
    EXPECT_EQ(server.AcceptedIds(), std::vector<std::string>(logged.end() - 10, logged.end()));
    std::size_t dropped = 0;
    std::regex count("dropped the oldest ([0-9]+)");
    for (const auto& line : log.Lines()) {
        std::smatch m;
        if (line.level == LogLevel::Error && std::regex_search(line.text, m, count))
            dropped += std::stoul(m[1]);
    }
    EXPECT_EQ(dropped, 15u);
}

TEST(AnalyticsDelivery, ShutdownWaitIsBoundedAndTheRestIsSentNextLaunch) {
    TestServer server;
    server.SetHang(true);
    TempDir dir;
    auto options = FastOptions();
    options.shutdownWait = 100ms;
    std::vector<std::string> ids;
    {
        auto client = StartClient(dir.path(), server.Url(), options);
        for (int i = 0; i < 3; ++i) ids.push_back(client->LogEvent("e", {{"i", i}}));
        client->OnBackground();  // an upload starts and gets no answer
        client->Shutdown();
        EXPECT_EQ(client->QueuedCount(), 3u);
    }
    server.SetHang(false);
    auto next = StartClient(dir.path(), server.Url());
    EXPECT_EQ(next->QueuedCount(), 3u);
    ASSERT_TRUE(next->FlushAndWait(60s));
    auto accepted = server.AcceptedIds();
    EXPECT_EQ(std::vector<std::string>(accepted.end() - 3, accepted.end()), ids);
}

TEST(AnalyticsDelivery, TornQueueFileIsSkippedOnRestart) {
    TestServer server;
    int port = server.Port();
    std::string url = server.Url();
    server.Stop();
    TempDir dir;
    std::vector<std::string> ids;
    {
        auto client = StartClient(dir.path(), url);
        for (int i = 0; i < 5; ++i) ids.push_back(client->LogEvent("e", {{"i", i}}));
    }
    // A crash in the middle of a write leaves the last record cut short.
    auto queueDir = dir.path() / AnalyticsClient::QueueFolderName;
    std::filesystem::path segment;
    for (const auto& f : std::filesystem::directory_iterator(queueDir))
        if (f.path().extension() == ".jsonl" && std::filesystem::file_size(f.path()) > 0) segment = f.path();
    ASSERT_FALSE(segment.empty());
    {
        std::ofstream out(segment, std::ios::app);
        out << R"({"event_type":"torn","event_properties":{},"device_id":"dev)";
    }

    server.Start(port);
    Log::Capture log;
    auto client = StartClient(dir.path(), url);
    EXPECT_EQ(client->QueuedCount(), 5u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "skipped 1 damaged record"));
    ids.push_back(client->LogEvent("after"));
    ASSERT_TRUE(client->FlushAndWait(60s));
    EXPECT_EQ(server.AcceptedIds(), ids);
}

TEST(AnalyticsDelivery, KeyIsMaskedInEveryLogLine) {
    TestServer server;
    server.Script({503});
    TempDir dir;
    Log::Capture log;
    {
        auto client = StartClient(dir.path(), server.Url(), FastOptions(), /*logging=*/true);
        client->LogEvent("e");
        ASSERT_TRUE(client->FlushAndWait(60s));
    }
    {
        TempDir other;
        auto client = std::make_unique<AnalyticsClient>(FastOptions());
        client->SetDataFolder(other.path());
        client->SetServerUrl("http://collect.example.com/batch");  // refused: plain http off loopback
        client->Init(ProjectKey);
        EXPECT_EQ(client->Mode(), AnalyticsMode::LocalFile);
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string(28, '*') + "cdef"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "collect.example.com"));
    for (const auto& line : log.Lines())
        EXPECT_EQ(line.text.find(ProjectKey), std::string::npos) << line.text;
}

}  // namespace
