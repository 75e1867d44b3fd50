// The client without a sender thread, as the browser runs it: uploads start from Pump() through a
// transport that answers later, under the same triggers, batches and retry rules; a beacon sends
// what waits when the page goes.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <deque>
#include <thread>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/analytics/HttpTransport.h"
#include "support/TempDir.h"
#include "tests/engine/analytics/AnalyticsTestSupport.h"

using namespace engine;
using namespace analytics_test;
using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// Holds each request until the test answers it.
class HeldTransport : public AsyncHttpTransport {
public:
    // A beacon is stored in the same form with a null done, because no answer ever comes back for
    // it.
    struct Request {
        std::string url, body;
        std::function<void(HttpResult)> done;
    };
    void PostJson(const std::string& url, const std::string& body, std::chrono::milliseconds,
                  std::function<void(HttpResult)> done) override {
        // Returns without calling done, so the upload stays open until Answer is called; that lets
        // a test look at the client while a request is in flight.
        requests.push_back({url, body, std::move(done)});
    }
    bool Beacon(const std::string& url, const std::string& body) override {
        beacons.push_back({url, body, nullptr});
        return true;
    }
    // Answers the oldest open request with `status`; the number of events it carried.
    std::size_t Answer(int status) {
        // At least one request must be open, as front() on an empty deque is undefined; the tests
        // check the count first. The request is taken off the queue before done runs, so anything
        // done posts lands in a deque that no longer holds the answered one.
        Request r = std::move(requests.front());
        requests.pop_front();
        std::size_t events = json::parse(r.body).at("events").size();
        // Status 0 plays a connection that failed and carries an error text; any other status goes
        // with an empty one.
        r.done(HttpResult{status, status ? "" : "connection refused"});
        return events;
    }
    std::deque<Request> requests;
    std::vector<Request> beacons;
};

// Members are destroyed in reverse order, so the client shuts down while its transport and data
// folder still exist. The transport is shared, so a test can go on using it after dropping the
// client.
struct Pumped {
    TempDir dir;
    std::shared_ptr<HeldTransport> transport = std::make_shared<HeldTransport>();
    std::unique_ptr<AnalyticsClient> client;

    explicit Pumped(AnalyticsOptions options = FastOptions()) {
        client = std::make_unique<AnalyticsClient>(std::move(options));
        // Folder, address and transport are all in place before Init, which settles the mode.
        client->SetDataFolder(dir.path());
        client->SetDeviceId("device-1");
        client->SetServerUrl("https://collect.example.test/batch");
        client->UseAsyncTransport(transport);
        client->Init(ProjectKey);
    }
    void Log(int n) {
        for (int i = 0; i < n; ++i) client->LogEvent("level_started", json{{"level_id", i}});
    }
};

TEST(AnalyticsPump, ThirtyEventsGoAsOneBatchOnlyFromPumpAndLeaveTheQueueOnTwoHundred) {
    Pumped p;
    ASSERT_EQ(p.client->Mode(), AnalyticsMode::Server);
    p.Log(29);
    p.client->Pump();
    EXPECT_TRUE(p.transport->requests.empty()) << "29 events are not yet a batch";
    p.Log(1);
    EXPECT_TRUE(p.transport->requests.empty()) << "LogEvent never sends by itself";
    p.client->Pump();
    ASSERT_EQ(p.transport->requests.size(), 1u);
    json body = json::parse(p.transport->requests.front().body);
    EXPECT_EQ(body.at("api_key"), ProjectKey);
    EXPECT_EQ(body.at("events").size(), 30u);
    // The first request is still unanswered, so this call must not send the same 30 events again.
    p.client->Pump();
    EXPECT_EQ(p.transport->requests.size(), 1u) << "one upload at a time";
    EXPECT_EQ(p.transport->Answer(200), 30u);
    EXPECT_EQ(p.client->QueuedCount(), 0u);
    p.client->Pump();
    EXPECT_TRUE(p.transport->requests.empty());
}

TEST(AnalyticsPump, AFailedUploadKeepsTheEventsAndWaitsForTheBackoffThenTheFlushGoesOnBatchByBatch) {
    AnalyticsOptions o = FastOptions();
    // Splits the 30 events into batches of 20 and 10, so the test can see the flush carry on after
    // a failed first batch.
    o.maxBatchEvents = 20;
    o.backoffBase = 1000ms;  // the first retry waits 500 to 1000 ms
    o.backoffCap = 1000ms;
    Pumped p(o);
    p.Log(30);
    p.client->Pump();
    ASSERT_EQ(p.transport->requests.size(), 1u);
    // Taken before the answer, so the measured time covers the whole backoff; a later reading
    // could come out just under 500 ms for a correct wait.
    const auto failed = std::chrono::steady_clock::now();
    EXPECT_EQ(p.transport->Answer(503), 20u);
    // The 503 removes nothing: the 20 events sent still count along with the 10 not yet tried.
    EXPECT_EQ(p.client->QueuedCount(), 30u);
    // Pumped every millisecond, the retry comes once the backoff has passed and not before: a busy
    // machine can only make it later.
    while (p.transport->requests.empty() && std::chrono::steady_clock::now() < failed + 30s) {
        p.client->Pump();
        if (p.transport->requests.empty()) std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(p.transport->requests.size(), 1u) << "retried after the backoff";
    EXPECT_GE(std::chrono::steady_clock::now() - failed, 500ms) << "held back by the backoff";
    EXPECT_EQ(p.transport->Answer(200), 20u);
    // Only 10 events are left, fewer than the 30 that start an upload, so this one goes out
    // because the flush already begun is not finished.
    p.client->Pump();
    ASSERT_EQ(p.transport->requests.size(), 1u) << "the flush goes on with the rest";
    EXPECT_EQ(p.transport->Answer(200), 10u);
    EXPECT_EQ(p.client->QueuedCount(), 0u);
}

TEST(AnalyticsPump, GoingToTheBackgroundUploadsAndABeaconSendsWhatWaitsWhileKeepingIt) {
    Pumped p;
    // Three events are too few to start an upload from Pump alone, so the request seen later is
    // due to OnBackground.
    p.Log(3);
    ASSERT_TRUE(p.client->SendBeacon());
    ASSERT_EQ(p.transport->beacons.size(), 1u);
    json beacon = json::parse(p.transport->beacons[0].body);
    EXPECT_EQ(beacon.at("api_key"), ProjectKey);
    EXPECT_EQ(beacon.at("events").size(), 3u);
    EXPECT_EQ(p.client->QueuedCount(), 3u) << "a beacon has no answer: the events stay queued";

    p.client->OnBackground();
    p.client->Pump();
    ASSERT_EQ(p.transport->requests.size(), 1u);
    EXPECT_EQ(json::parse(p.transport->requests.front().body).at("events"), beacon.at("events"))
        << "the same events, with the same insert ids, so the server drops the copies";
    p.transport->Answer(200);
    EXPECT_EQ(p.client->QueuedCount(), 0u);
    EXPECT_FALSE(p.client->SendBeacon()) << "nothing waits";
}

TEST(AnalyticsPump, AnAnswerAfterTheClientIsGoneChangesNothingAndTheEventsWaitForTheNextLaunch) {
    Pumped p;
    p.Log(30);
    p.client->Pump();
    ASSERT_EQ(p.transport->requests.size(), 1u);
    // The transport still holds the done callback, which now outlives the client it was made for.
    // Calling it must neither reach the destroyed client nor take events out of the stored queue.
    p.client.reset();          // shuts down with the upload still open
    p.transport->Answer(200);  // arrives for a client that is gone: ignored
    // Opens the same data folder as a new launch would. The count is read before any Pump, so all
    // 30 events must have come from disk, although the server answered 200.
    AnalyticsClient next(FastOptions());
    next.SetDataFolder(p.dir.path());
    next.SetServerUrl("https://collect.example.test/batch");
    next.UseAsyncTransport(p.transport);
    next.Init(ProjectKey);
    EXPECT_EQ(next.QueuedCount(), 30u);
}

}  // namespace
