#include "engine/analytics/AnalyticsClient.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

#include "engine/analytics/AnalyticsSettings.h"
#include "engine/analytics/EventQueue.h"
#include "engine/analytics/EventRecord.h"
#include "engine/analytics/HttpTransport.h"
#include "engine/analytics/LocalEventLog.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace engine {

using SteadyClock = std::chrono::steady_clock;
using nlohmann::json;

// Everything below is guarded by `mutex`, except what the sender reads without it: `transport` (the
// sender's own: set before it starts, or by it as it starts), `serverUrl` and `apiKey` (fixed once
// Init has started the sender) and `cancel` (atomic).
struct AnalyticsClient::State {
    explicit State(AnalyticsOptions o) : options(std::move(o)) {}

    AnalyticsOptions options;
    mutable std::mutex mutex;
    std::condition_variable wake;  // the sender's wake-up, and the end of uploads for waiters

    std::string serverUrl;
    bool logging = false;
    bool trackSessions = false;
    std::filesystem::path dataFolder;
    std::string deviceId;
    std::string apiKey;

    bool started = false;
    bool shutDown = false;
    AnalyticsMode mode = AnalyticsMode::Off;
    std::optional<EventQueue> queue;
    LocalEventLog localFile;
    std::filesystem::path localPath;
    bool localWriteFailed = false;
    std::size_t localDropsSaid = 0;  // the oldest events dropped when the run said so

    std::int64_t sessionId = 0;
    std::optional<std::int64_t> backgroundSince;
    std::mt19937_64 rng{std::random_device{}()};

    std::shared_ptr<HttpTransport> transport;
    std::shared_ptr<AsyncHttpTransport> asyncTransport;
    bool inFlight = false;  // an asynchronous upload waits for its answer
    bool draining = false;  // an asynchronous flush goes on batch after batch
    SteadyClock::time_point nextTick{};
    // Answers of asynchronous uploads check it: they may arrive after the client is gone.
    std::shared_ptr<State*> self = std::make_shared<State*>(this);
    std::thread sender;
    bool stopping = false;
    bool senderDone = false;
    bool flushRequested = false;
    bool retryPending = false;
    int failures = 0;
    // An error line about the failing uploads was logged; the next delivery ends the outage.
    bool outageReported = false;
    // Sizes of the next batches while a batch refused as malformed (400) or too large (413) goes
    // out in halves.
    std::deque<std::size_t> pieces;
    // The event at the head of the queue was refused on its own (400 or 413). Before it is dropped
    // the server has to show that it takes other events: the events after it are tried alone, one
    // at a time (`probe` is the queue position of the next one), then the head once more.
    struct Refusal {
        std::uint64_t seq = 0;
        int status = 0;
        std::size_t probe = 1;
        bool othersAccepted = false;
        std::uint64_t acceptedSeq = 0;  // the probe that went through
    };
    std::optional<Refusal> refused;
    SteadyClock::time_point retryAt{};
    SteadyClock::time_point stopDeadline{};
    std::atomic<bool> cancel{false};

    std::int64_t NowMs() const {
        if (options.wallClockMs) return options.wallClockMs();
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }

    std::string Record(const std::string& type, const json& properties, std::int64_t timeMs);
    void Resume(std::int64_t nowMs);
    void SenderLoop();
    bool Housekeep(std::unique_lock<std::mutex>& lock);
    bool SendBatch(std::unique_lock<std::mutex>& lock, SteadyClock::time_point deadline);
    std::string BatchBody(const std::vector<EventQueue::Entry>& batch) const;
    void StartAsyncBatch(std::unique_lock<std::mutex>& lock);
    bool HandleAnswer(const std::vector<EventQueue::Entry>& batch, std::size_t bytes,
                      const HttpResult& result);
    bool HandleRefusal(const std::vector<EventQueue::Entry>& batch, std::size_t bytes, int status);
    bool Delivered(const std::vector<EventQueue::Entry>& batch);
    void ResolveRefusal();
    bool Retry(const std::vector<EventQueue::Entry>& batch, const HttpResult& result);
    std::chrono::milliseconds Backoff(bool refusedByServer);
};

// --- main-thread side -------------------------------------------------------------------------

namespace {

// What shutdown leaves behind, as it is: only events written to the queue's files wait for the
// next launch; those kept in memory (the files could not be written) go with this run.
void LogLeftQueued(const EventQueue& queue) {
    const std::size_t queued = queue.Size(), stored = queue.StoredCount();
    if (queued == stored) {
        if (queued > 0) Log::Info("Analytics: {} events stay queued for the next launch", queued);
    } else if (stored == 0) {
        Log::Info("Analytics: {} events were never written to the queue's files and are lost with this run",
                  queued);
    } else {
        Log::Info(
            "Analytics: {} events stay queued for the next launch; {} more were never written to the "
            "queue's files and are lost with this run",
            stored, queued - stored);
    }
}

// The events file must be a real file of the data folder. A symbolic link (which would send the
// events to a file elsewhere), a named pipe (which would swallow them) or a device in its place is
// removed, which leaves whatever it pointed to as it was, so that a new file can be made.
void ReplaceSpecialFile(const std::filesystem::path& path) {
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || status.type() == std::filesystem::file_type::not_found ||
        status.type() == std::filesystem::file_type::regular ||
        status.type() == std::filesystem::file_type::directory)
        return;
    const char* what = status.type() == std::filesystem::file_type::symlink ? "a symbolic link"
                       : status.type() == std::filesystem::file_type::fifo  ? "a named pipe"
                                                                            : "not a regular file";
    if (std::filesystem::remove(path, ec))
        Log::Error(
            "Analytics: {} was {}; replaced it with a new events file (what it led to is left as it was)",
            path.string(), what);
}

}  // namespace

std::string AnalyticsClient::State::Record(const std::string& type, const json& properties,
                                           std::int64_t timeMs) {
    std::string id = MakeUuid(rng);
    EventRecord record = MakeEventRecord(type, properties, deviceId, sessionId, timeMs, id);
    if (mode == AnalyticsMode::Server) {
        bool hadDropped = queue->HasDropped();
        queue->Append(std::move(record));
        // Wake the sender only when there is news for it, not on every event.
        if (queue->Size() == options.flushQueueSize || (!hadDropped && queue->HasDropped()))
            wake.notify_all();
    } else {
        LocalEventLog::Result result = localFile.Append(record.json);
        if (result == LocalEventLog::Result::Written) {
            localWriteFailed = false;
        } else if (!localWriteFailed) {
            ReportSaveFailure(
                SaveKind::AnalyticsEvents, dataFolder,
                result == LocalEventLog::Result::NoRoom
                    ? "Analytics: the disk holding " + localPath.string() +
                          " is nearly full; events are not kept, to leave the room for progress "
                          "and settings"
                    : "Analytics: cannot write to " + localPath.string() + "; events are being lost");
            localWriteFailed = true;
        }
        if (localDropsSaid == 0 && localFile.dropped() > 0) {
            localDropsSaid = localFile.dropped();
            Log::Warn(
                "Analytics: dropped the oldest {} events of {}, which keeps at most {} and leaves {} of the "
                "disk "
                "free (later drops are counted when the run ends)",
                localDropsSaid, localPath.string(), localFile.limits().maxEvents,
                SizeText(static_cast<std::size_t>(localFile.limits().reserveBytes)));
        }
    }
    return id;
}

void AnalyticsClient::State::Resume(std::int64_t nowMs) {
    if (!backgroundSince) return;
    std::int64_t since = *backgroundSince;
    backgroundSince.reset();
    if (nowMs - since <= options.sessionTimeout.count()) return;
    // The player left long ago: that session ended when the game went away.
    if (trackSessions) Record(SessionEndEvent, json::object(), since);
    sessionId = nowMs;
    if (trackSessions) Record(SessionStartEvent, json::object(), nowMs);
}

AnalyticsClient& AnalyticsClient::Instance() {
    // The shared client shuts down, and may log, during static destruction at exit. Making the
    // log's state first makes it outlive the client.
    static const bool logFirst = [] {
        Log::Capture touch;
        return true;
    }();
    (void)logFirst;
    static AnalyticsClient client;
    return client;
}

AnalyticsClient::AnalyticsClient(AnalyticsOptions options)
    : _state(std::make_unique<State>(std::move(options))) {}

AnalyticsClient::~AnalyticsClient() {
    Shutdown();
}

void AnalyticsClient::SetServerUrl(std::string url) {
    std::lock_guard lock(_state->mutex);
    if (!_state->started) _state->serverUrl = std::move(url);
}

void AnalyticsClient::SetLogging(bool on) {
    std::lock_guard lock(_state->mutex);
    _state->logging = on;
}

void AnalyticsClient::SetTrackSessionEvents(bool on) {
    std::lock_guard lock(_state->mutex);
    if (!_state->started) _state->trackSessions = on;
}

void AnalyticsClient::SetDataFolder(std::filesystem::path folder) {
    std::lock_guard lock(_state->mutex);
    if (!_state->started) _state->dataFolder = std::move(folder);
}

void AnalyticsClient::SetDeviceId(std::string deviceId) {
    std::lock_guard lock(_state->mutex);
    if (!_state->started) _state->deviceId = std::move(deviceId);
}

void AnalyticsClient::UseAsyncTransport(std::shared_ptr<AsyncHttpTransport> transport) {
    std::lock_guard lock(_state->mutex);
    if (!_state->started) _state->asyncTransport = std::move(transport);
}

bool AnalyticsClient::Init(const std::string& projectKey) {
    State& s = *_state;
    std::lock_guard lock(s.mutex);
    if (s.started) {
        Log::Error("Analytics: Init called again; the client is already started");
        return false;
    }
    std::string error;
    if (s.dataFolder.empty()) {
        Log::Error("Analytics: no data folder set; the client stays off");
        return false;
    }
    if (!EnsureDirectory(s.dataFolder, &error)) {
        ReportSaveFailure(SaveKind::AnalyticsEvents, s.dataFolder,
                          "Analytics: " + error + "; the client stays off");
        return false;
    }
    if (s.deviceId.empty()) s.deviceId = LoadOrCreateDeviceId(s.dataFolder);
    s.localPath = s.dataFolder / LocalFileName;

    bool server = !s.serverUrl.empty();
#ifdef CHOWLINE_NO_CURL
    if (server && !s.options.transport && !s.asyncTransport) {
        Log::Error("Analytics: this build has no HTTP transport; events are kept in {} and nothing is sent",
                   s.localPath.string());
        server = false;
    }
#endif
    if (server) {
        if (auto why = ValidateAnalyticsSettings({s.serverUrl, projectKey})) {
            Log::Error("Analytics settings refused: {}; events are kept in {} and nothing is sent", *why,
                       s.localPath.string());
            server = false;
        }
    } else if (!projectKey.empty() && !IsValidProjectKey(projectKey)) {
        Log::Error("Analytics settings: the project key \"{}\" is not 32 lowercase hexadecimal characters",
                   MaskSecret(projectKey));
    }

    if (server) {
        s.apiKey = projectKey;
        s.queue.emplace(s.dataFolder / QueueFolderName, s.options.maxQueueEvents);
        s.queue->Load();
        s.transport = s.options.transport;
        s.mode = AnalyticsMode::Server;
        if (!s.asyncTransport)
            s.sender = std::thread([&s] {
#ifndef CHOWLINE_NO_CURL
                // The libcurl sender is a module: loading it here keeps its libraries off the start.
                if (!s.transport) s.transport = MakeCurlTransport();
#endif
                s.SenderLoop();
            });
        if (s.logging)
            Log::Info("Analytics: sending events to {} with project key {} ({} queued from earlier runs)",
                      UrlForLog(s.serverUrl), MaskSecret(projectKey), s.queue->Size());
    } else {
        ReplaceSpecialFile(s.localPath);
        std::size_t cut = 0;
        LocalEventLog::Limits limits;
        limits.maxEvents = s.options.maxQueueEvents;
        limits.reserveBytes = s.options.localReserveBytes;
        if (!s.localFile.Open(s.localPath, limits, &error, &cut)) {
            ReportSaveFailure(SaveKind::AnalyticsEvents, s.dataFolder,
                              "Analytics: " + error + "; the client stays off");
            return false;
        }
        if (cut > 0)
            Log::Error("Analytics: cut a damaged last record ({} bytes) from {}", cut, s.localPath.string());
        s.mode = AnalyticsMode::LocalFile;
        if (s.logging) Log::Info("Analytics: no server in use; events are kept in {}", s.localPath.string());
    }
    s.started = true;
    s.sessionId = s.NowMs();
    if (s.trackSessions) s.Record(SessionStartEvent, json::object(), s.sessionId);
    return true;
}

std::string AnalyticsClient::LogEvent(const std::string& eventType, const json& properties) {
    State& s = *_state;
    std::int64_t now = s.NowMs();
    std::lock_guard lock(s.mutex);
    if (!s.started || s.shutDown) return {};
    if (eventType.empty()) {
        Log::Error("Analytics: an event without a type was not logged");
        return {};
    }
    if (eventType.rfind(ReservedPrefix, 0) == 0) {
        Log::Error("Analytics: event type \"{}\" uses the client's own prefix \"{}\"; not logged", eventType,
                   ReservedPrefix);
        return {};
    }
    if (!properties.is_object() && !properties.is_null()) {
        Log::Error("Analytics: the properties of event \"{}\" are not a JSON object; not logged", eventType);
        return {};
    }
    s.Resume(now);
    return s.Record(eventType, properties.is_null() ? json::object() : properties, now);
}

void AnalyticsClient::OnBackground() {
    State& s = *_state;
    std::int64_t now = s.NowMs();
    std::lock_guard lock(s.mutex);
    if (!s.started || s.shutDown) return;
    if (!s.backgroundSince) s.backgroundSince = now;
    s.flushRequested = true;
    s.wake.notify_all();
}

void AnalyticsClient::OnForeground() {
    State& s = *_state;
    std::int64_t now = s.NowMs();
    std::lock_guard lock(s.mutex);
    if (s.started && !s.shutDown) s.Resume(now);
}

void AnalyticsClient::Shutdown() {
    State& s = *_state;
    std::unique_lock lock(s.mutex);
    if (!s.started || s.shutDown) return;
    s.shutDown = true;
    if (s.trackSessions) {
        std::int64_t now = s.NowMs();
        bool away = s.backgroundSince && now - *s.backgroundSince > s.options.sessionTimeout.count();
        s.Record(SessionEndEvent, json::object(), away ? *s.backgroundSince : now);
    }
    if (s.mode == AnalyticsMode::Server && s.asyncTransport) {
        // No thread to wait for: an answer still on its way is ignored, its events stay queued.
        *s.self = nullptr;
        s.cancel = true;
        if (s.logging) LogLeftQueued(*s.queue);
    } else if (s.mode == AnalyticsMode::Server) {
        s.stopping = true;
        s.stopDeadline = SteadyClock::now() + s.options.shutdownWait;
        s.wake.notify_all();
        s.wake.wait_until(lock, s.stopDeadline, [&] { return s.senderDone; });
        s.cancel = true;  // cuts an upload still in flight short; its events stay queued
        lock.unlock();
        s.sender.join();
        lock.lock();
        if (s.logging) LogLeftQueued(*s.queue);
    }
    if (s.localFile.dropped() > s.localDropsSaid)
        Log::Warn("Analytics: dropped the oldest {} events of {} in all in this run", s.localFile.dropped(),
                  s.localPath.string());
    s.localFile.Close();
}

AnalyticsMode AnalyticsClient::Mode() const {
    std::lock_guard lock(_state->mutex);
    return _state->mode;
}

std::size_t AnalyticsClient::QueuedCount() const {
    std::lock_guard lock(_state->mutex);
    return _state->queue ? _state->queue->Size() : 0;
}

bool AnalyticsClient::FlushAndWait(std::chrono::milliseconds timeout) {
    State& s = *_state;
    std::unique_lock lock(s.mutex);
    if (s.mode != AnalyticsMode::Server) return true;
    if (s.shutDown || s.asyncTransport) return s.queue->Empty();  // nothing to wait on without a thread
    s.flushRequested = true;
    s.wake.notify_all();
    return s.wake.wait_for(lock, timeout, [&] { return s.queue->Empty(); });
}

// --- sender thread --------------------------------------------------------------------------

void AnalyticsClient::State::SenderLoop() {
    std::unique_lock lock(mutex);
    auto nextTick = SteadyClock::now() + options.flushInterval;
    for (;;) {
        if (Housekeep(lock)) continue;  // the lock was let go: look at the queue afresh
        if (stopping) break;
        auto now = SteadyClock::now();
        bool tick = now >= nextTick;
        if (queue->Empty()) flushRequested = retryPending = false;
        // After a failure the backoff holds back every trigger but going to the background.
        bool due = !queue->Empty() &&
                   (retryPending ? flushRequested || now >= retryAt
                                 : flushRequested || tick || queue->Size() >= options.flushQueueSize);
        if (due) {
            flushRequested = false;
            pieces.clear();
            refused.reset();
            while (!queue->Empty() && !stopping &&
                   SendBatch(lock, SteadyClock::now() + options.requestTimeout))
                Housekeep(lock);
            nextTick = SteadyClock::now() + options.flushInterval;
            continue;
        }
        if (tick) nextTick = now + options.flushInterval;
        wake.wait_until(lock, retryPending ? std::min(nextTick, retryAt) : nextTick);
    }
    // Shutting down: one try per batch, until the queue is empty or the time is up.
    pieces.clear();
    refused.reset();
    while (!queue->Empty() && !cancel && SteadyClock::now() < stopDeadline && SendBatch(lock, stopDeadline))
        Housekeep(lock);
    while (Housekeep(lock)) {
    }
    senderDone = true;
    wake.notify_all();
}

bool AnalyticsClient::State::Housekeep(std::unique_lock<std::mutex>& lock) {
    bool did = false;
    if (std::size_t dropped = queue->TakeDropped()) {
        lock.unlock();
        Log::Error("Analytics: the queue is full ({} events); dropped the oldest {}", options.maxQueueEvents,
                   dropped);
        lock.lock();
        did = true;
    }
    if (auto upkeep = queue->PlanUpkeep()) {
        lock.unlock();
        queue->CarryOut(*upkeep);
        lock.lock();
        queue->Commit(*upkeep);
        did = true;
    }
    return did;
}

bool AnalyticsClient::State::SendBatch(std::unique_lock<std::mutex>& lock, SteadyClock::time_point deadline) {
    std::vector<EventQueue::Entry> batch;
    // The refused event left the queue meanwhile (the queue cap drops the oldest): start afresh.
    if (refused && (queue->Empty() || queue->Front(1).front().seq != refused->seq)) refused.reset();
    if (refused && !refused->othersAccepted)
        batch = queue->Slice(refused->probe, 1);  // is the server taking any event?
    else if (refused)
        batch = queue->Front(1);  // the refused event once more
    else
        batch = queue->Front(pieces.empty() ? options.maxBatchEvents : pieces.front());
    if (batch.empty()) {  // the probe has no event to try (the queue changed)
        refused.reset();
        return false;
    }
    lock.unlock();
    std::string body = BatchBody(batch);
    HttpResult result = transport->PostJson(serverUrl, body, deadline, cancel);
    lock.lock();
    return HandleAnswer(batch, body.size(), result);
}

std::string AnalyticsClient::State::BatchBody(const std::vector<EventQueue::Entry>& batch) const {
    std::string body = "{\"api_key\":" + json(apiKey).dump() + ",\"events\":[";
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (i > 0) body += ',';
        body += batch[i].record.json;
    }
    body += "]}";
    return body;
}

// --- without a sender thread: the owner's frame pumps the same rules --------------------------

void AnalyticsClient::Pump() {
    State& s = *_state;
    std::unique_lock lock(s.mutex);
    if (!s.started || s.shutDown || s.mode != AnalyticsMode::Server || !s.asyncTransport) return;
    while (s.Housekeep(lock)) {
    }
    if (s.inFlight) return;
    auto now = SteadyClock::now();
    if (s.nextTick == SteadyClock::time_point{}) s.nextTick = now + s.options.flushInterval;
    bool tick = now >= s.nextTick;
    if (tick) s.nextTick = now + s.options.flushInterval;
    if (s.queue->Empty()) {
        s.flushRequested = s.retryPending = s.draining = false;
        return;
    }
    // As the sender thread: after a failure the backoff holds back every trigger but going to the
    // background; a flush, once started, goes on until the queue is empty or an upload fails.
    bool due = s.draining ||
               (s.retryPending ? s.flushRequested || now >= s.retryAt
                               : s.flushRequested || tick || s.queue->Size() >= s.options.flushQueueSize);
    if (!due) return;
    if (!s.draining) {
        s.flushRequested = false;
        s.pieces.clear();
        s.draining = true;
    }
    s.StartAsyncBatch(lock);
}

void AnalyticsClient::State::StartAsyncBatch(std::unique_lock<std::mutex>& lock) {
    auto batch = std::make_shared<std::vector<EventQueue::Entry>>(
        queue->Front(pieces.empty() ? options.maxBatchEvents : pieces.front()));
    std::string body = BatchBody(*batch);
    std::size_t bytes = body.size();
    inFlight = true;
    std::weak_ptr<State*> alive = self;
    auto transport = asyncTransport;
    lock.unlock();
    transport->PostJson(serverUrl, body, options.requestTimeout, [alive, batch, bytes](HttpResult result) {
        auto owner = alive.lock();
        if (!owner || !*owner) return;  // the client has shut down: the events stay queued
        State& s = **owner;
        std::lock_guard guard(s.mutex);
        s.inFlight = false;
        if (!s.HandleAnswer(*batch, bytes, result) || s.queue->Empty()) {
            s.draining = false;
            s.nextTick = SteadyClock::now() + s.options.flushInterval;
        }
    });
    lock.lock();
}

bool AnalyticsClient::SendBeacon() {
    State& s = *_state;
    std::unique_lock lock(s.mutex);
    if (!s.started || s.shutDown || s.mode != AnalyticsMode::Server || !s.asyncTransport || s.queue->Empty())
        return false;
    std::string body = s.BatchBody(s.queue->Front(s.options.maxBatchEvents));
    auto transport = s.asyncTransport;
    lock.unlock();
    bool sent = transport->Beacon(s.serverUrl, body);
    if (!sent) Log::Error("Analytics: the browser did not take the beacon; the events stay queued");
    return sent;
}

bool AnalyticsClient::State::HandleAnswer(const std::vector<EventQueue::Entry>& batch, std::size_t bytes,
                                          const HttpResult& result) {
    const int status = result.status;
    if (status >= 200 && status < 300) return Delivered(batch);
    if (cancel) return false;  // shutting down: the batch stays queued, and no backoff is needed
    // The server refuses what was sent (malformed, or too large): find the one event it refuses.
    if (status == 400 || status == 413) return HandleRefusal(batch, bytes, status);
    return Retry(batch, result);
}

bool AnalyticsClient::State::Delivered(const std::vector<EventQueue::Entry>& batch) {
    failures = 0;
    retryPending = false;
    if (outageReported) {
        Log::Info("Analytics: the server takes events again");
        outageReported = false;
    }
    if (refused && !refused->othersAccepted) {
        // A later event went through: the server is up. The refused one is tried once more.
        refused->othersAccepted = true;
        refused->acceptedSeq = batch.back().seq;
        return true;
    }
    if (refused) {
        // The refused event went through after all.
        ResolveRefusal();
        return true;
    }
    if (!pieces.empty()) pieces.pop_front();
    queue->RemoveThrough(batch.back().seq);
    if (logging) Log::Info("Analytics: delivered {} events", batch.size());
    wake.notify_all();
    return true;
}

void AnalyticsClient::State::ResolveRefusal() {
    // The head event is delivered or dropped; the accepted probe goes with it when it came right
    // after (otherwise it is sent again later, under the same insert_id, which the server drops).
    queue->RemoveThrough(refused->probe == 1 ? refused->acceptedSeq : refused->seq);
    refused.reset();
    wake.notify_all();
}

bool AnalyticsClient::State::HandleRefusal(const std::vector<EventQueue::Entry>& batch, std::size_t bytes,
                                           int status) {
    const char* why = status == 413 ? "too large" : "malformed";
    if (refused && refused->othersAccepted) {
        // Refused twice while the server took the events after it: this one event is the fault.
        Log::Error(
            "Analytics: the server refused an event of {} bytes as {} (HTTP {}) while it took the "
            "others; dropped it",
            bytes, why, status);
        ResolveRefusal();
        return true;
    }
    if (refused) {
        // A probe was refused as well: try the next one, up to a few.
        constexpr std::size_t MaxProbes = 4;
        if (++refused->probe <= MaxProbes && queue->Size() > refused->probe) return true;
    } else if (batch.size() > 1) {
        if (!pieces.empty()) pieces.pop_front();
        pieces.push_front(batch.size() / 2);
        pieces.push_front((batch.size() + 1) / 2);
        if (logging)
            Log::Info("Analytics: batch of {} events refused as {} (HTTP {}); halving it", batch.size(), why,
                      status);
        return true;
    } else if (queue->Size() > 1) {
        if (!pieces.empty()) pieces.pop_front();
        refused = Refusal{batch.front().seq, status};
        return true;
    }
    // Every event tried is refused alike: the server (or something before it) refuses whatever it
    // gets. Nothing is dropped; the events wait as for any other failure.
    refused.reset();
    pieces.clear();
    return Retry(batch, HttpResult{status, ""});
}

bool AnalyticsClient::State::Retry(const std::vector<EventQueue::Entry>& batch, const HttpResult& result) {
    const int status = result.status;
    refused.reset();
    ++failures;
    // The server is there but will not take events (a proxy asking for a login, a wrong address, a
    // limit): waiting longer costs nothing, and the events stay queued however long it lasts.
    // A certificate that is not accepted is as lasting: one line, and the long backoff.
    const bool refusedByServer = status >= 400 && status < 500 && status != 408 && status != 429;
    auto delay = Backoff(refusedByServer || result.certificateRefused);
    retryAt = SteadyClock::now() + delay;
    retryPending = true;
    const std::string answer = status ? "HTTP " + std::to_string(status) : result.error;
    if (result.certificateRefused) {
        if (!outageReported)
            Log::Error(
                "Analytics: the server's TLS certificate is not accepted ({}); keeping the {} events "
                "and retrying, first in {} ms",
                answer, batch.size(), delay.count());
        outageReported = true;
    } else if (refusedByServer || (status > 0 && status < 400)) {
        // One line for the whole outage, not one per retry.
        if (!outageReported)
            Log::Error(
                "Analytics: the server answers {} to the upload of {} events; keeping them and "
                "retrying, first in {} ms",
                answer, batch.size(), delay.count());
        outageReported = true;
    } else if (logging) {
        Log::Info("Analytics: upload of {} events failed ({}); retrying in {} ms", batch.size(), answer,
                  delay.count());
    }
    return false;
}

// Exponential backoff with "equal jitter": a random delay between half and all of base * 2^(n-1),
// capped, so clients that failed together do not retry together. A server that refuses the
// uploads is tried again less often.
std::chrono::milliseconds AnalyticsClient::State::Backoff(bool refusedByServer) {
    const auto base = refusedByServer ? options.refusedBackoffBase : options.backoffBase;
    const auto cap = refusedByServer ? options.refusedBackoffCap : options.backoffCap;
    double full = static_cast<double>(base.count()) * std::pow(2.0, std::min(failures - 1, 40));
    full = std::min(full, static_cast<double>(cap.count()));
    std::uniform_real_distribution<double> jitter(0.5, 1.0);
    return std::chrono::milliseconds(static_cast<std::int64_t>(full * jitter(rng)));
}

}  // namespace engine
