#pragma once
// The analytics client the game's analytics helper talks to.
//
// Start-up, in the order the game calls it: Instance(), SetServerUrl(), SetLogging(),
// SetTrackSessionEvents(), then Init(projectKey) (SetDataFolder() and SetDeviceId() before Init).
// LoadAnalyticsSettings() supplies the address and the key.
//
// Two modes, chosen by Init:
// - Server: the address and key are valid. Every event is appended to the on-disk queue
//   (EventQueue) before LogEvent returns; a sender thread uploads batches as
//   {"api_key": ..., "events": [...]} by HTTP POST: at 30 queued events, every 30 seconds, when the
//   game goes to the background and at shutdown (for about a second; what is left stays queued for
//   the next launch). Events leave the queue only after a 2xx answer, with one exception: an event
//   the server refuses on its own, as malformed (400) or too large (413), twice, while it takes the
//   events after it; that one is dropped with an error line. A refused batch goes out in halves to
//   find that event. Every other answer keeps the events and backs off: 408, 429, 5xx and no answer
//   from `backoffBase`, any other 4xx (and a server that refuses every event alike) from the longer
//   `refusedBackoffBase`, with one error line per outage. The queue is the record here; no local
//   event log is written.
// - Local file: no server configured, or settings refused (with an error line). Events are appended
//   to `analytics_events.jsonl` in the data folder, one JSON object per line, and nothing is sent.
//   The file keeps at most `maxQueueEvents` events, as the queue does (the oldest dropped, counted
//   in a line), and leaves `localReserveBytes` of the disk free for the small saved files
//   (LocalEventLog).
//
// Every event carries event_type, event_properties, device_id, session_id (the start time of the
// session in milliseconds), time (milliseconds since 1970) and insert_id (a random UUID, kept when
// the event is sent again, so the server can drop copies).
//
// With automatic session events on, the client logs SessionStartEvent when it starts and
// SessionEndEvent at shutdown, or when the game comes back (OnForeground or its next event) after
// more than 5 minutes in the background; that end is dated when the game left, and a new session
// (new session id, new SessionStartEvent) begins. These names carry the client's own prefix, which
// the game's events may not use.
//
// All calls may come from any thread; LogEvent does no network work and never waits for it.
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace engine {

class AsyncHttpTransport;
class HttpTransport;

struct AnalyticsOptions {
    std::size_t flushQueueSize = 30;                  // queued events that start an upload
    std::chrono::milliseconds flushInterval{30'000};  // uploads at least this often
    std::size_t maxBatchEvents = 100;                 // events per request
    std::size_t maxQueueEvents = 1000;                // past this the oldest are dropped (also locally)
    // Free disk space the local events file leaves for the progress and settings files.
    std::uintmax_t localReserveBytes = 64 * 1024;
    std::chrono::milliseconds backoffBase{1'000};   // first retry delay after a failure
    std::chrono::milliseconds backoffCap{300'000};  // longest retry delay
    // The same for a server that answers but refuses the uploads (401, 403, 404, other 4xx).
    std::chrono::milliseconds refusedBackoffBase{60'000};
    std::chrono::milliseconds refusedBackoffCap{1'800'000};
    std::chrono::milliseconds requestTimeout{15'000};   // one request, connection included
    std::chrono::milliseconds shutdownWait{1'000};      // how long Shutdown lets the sender finish
    std::chrono::milliseconds sessionTimeout{300'000};  // background time that ends a session
    // Milliseconds since 1970 for event times and the session rule; empty: the system clock.
    std::function<std::int64_t()> wallClockMs;
    // The HTTP transport; empty: libcurl.
    std::shared_ptr<HttpTransport> transport;
};

enum class AnalyticsMode { Off, LocalFile, Server };

class AnalyticsClient {
public:
    static constexpr const char* ReservedPrefix = "chowline.analytics.";
    static constexpr const char* SessionStartEvent = "chowline.analytics.session_start";
    static constexpr const char* SessionEndEvent = "chowline.analytics.session_end";
    static constexpr const char* LocalFileName = "analytics_events.jsonl";
    static constexpr const char* QueueFolderName = "analytics_queue";

    // The client the whole game shares; it shuts down at exit if the game has not done so.
    static AnalyticsClient& Instance();

    explicit AnalyticsClient(AnalyticsOptions options = {});
    ~AnalyticsClient();  // Shutdown()
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // Settings read by Init; later calls have no effect on a started client.
    void SetServerUrl(std::string url);
    void SetLogging(bool on);  // information lines from the client (errors are always logged)
    void SetTrackSessionEvents(bool on);
    void SetDataFolder(std::filesystem::path folder);
    void SetDeviceId(std::string deviceId);  // default: the id kept in the data folder
    // Uploads through `transport` with no sender thread (the browser, which has none): the owner
    // calls Pump() once a frame, and the same triggers, batches and retries apply there.
    void UseAsyncTransport(std::shared_ptr<AsyncHttpTransport> transport);

    // Validates the settings, picks the mode, loads what an earlier run left queued and starts the
    // sender. False (with an error line) when already started or when no data folder is set.
    bool Init(const std::string& projectKey);

    // Records an event (properties: a JSON object, or null for none). Returns its insert_id, or an
    // empty string when nothing was recorded: before Init, after Shutdown, or for a refused event
    // (empty type, the client's reserved prefix, properties that are not an object).
    std::string LogEvent(const std::string& eventType,
                         const nlohmann::json& properties = nlohmann::json::object());

    // The game left for the background: upload now (it may be killed there).
    void OnBackground();
    // The game is back; ends the session if it was away longer than the session timeout.
    void OnForeground();
    // Ends the session, lets the sender upload for up to `shutdownWait`, stops it. Idempotent.
    void Shutdown();

    AnalyticsMode Mode() const;
    // Events waiting for the server.
    std::size_t QueuedCount() const;
    // Asks for an upload and waits until the queue is empty or `timeout` has passed.
    bool FlushAndWait(std::chrono::milliseconds timeout);

    // With an asynchronous transport: starts the next upload when one is due. Once a frame.
    void Pump();
    // With an asynchronous transport: the program is going away; sends the oldest batch of what is
    // queued by beacon. Those events stay queued until an upload of them is answered (the server
    // drops the copies by insert_id). True when a beacon went out.
    bool SendBeacon();

private:
    struct State;
    std::unique_ptr<State> _state;
};

}  // namespace engine
