#pragma once
// An analytics server on loopback for tests: records every upload, answers from a script (then
// 200), can refuse bodies that are too large or events marked malformed, can refuse everything
// for a while (or for a number of requests), and can hang without answering.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

class TestServer {
public:
    struct Request {
        int status = 0;
        nlohmann::json body;
    };

    // Listens on a free port (or on `port`, to come back up where an earlier server was).
    explicit TestServer(int port = 0) { Start(port); }
    ~TestServer() { Stop(); }
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    void Start(int port = 0) {
        Stop();
        _server = std::make_unique<httplib::Server>();
        _server->Post("/batch",
                      [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); });
        if (port == 0)
            _port = _server->bind_to_any_port("127.0.0.1");
        else
            _port = _server->bind_to_port("127.0.0.1", port) ? port : -1;
        _thread = std::thread([s = _server.get()] { s->listen_after_bind(); });
        // stop() does nothing until the accept loop runs, so let it get there first.
        while (!_server->is_running()) std::this_thread::yield();
    }

    void Stop() {
        if (!_server) return;
        {
            std::lock_guard lock(_mutex);
            _hang = false;
        }
        _changed.notify_all();
        _server->stop();
        _thread.join();
        _server.reset();
    }

    int Port() const { return _port; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/batch"; }

    // Answers for the next requests, in order; 200 after them.
    void Script(std::vector<int> statuses) {
        std::lock_guard lock(_mutex);
        _script.assign(statuses.begin(), statuses.end());
    }
    // 413 for a body with more events than this, or with an event whose properties hold "huge".
    void SetMaxEvents(std::size_t n) {
        std::lock_guard lock(_mutex);
        _maxEvents = n;
    }
    // Answers every request with `status` (0: back to normal), whatever it holds.
    void RefuseAll(int status) {
        std::lock_guard lock(_mutex);
        _refuseAll = status;
    }
    // Answers the next `count` requests with `status`, whatever they hold, then holds the ones after
    // them unanswered until SetHang(false): the outage ends at a known request, whatever the timing.
    void RefuseNextThenHang(int status, std::size_t count) {
        std::lock_guard lock(_mutex);
        _refuseStatus = status;
        _refuseLeft = count;
    }
    // Answers a share of the requests 503 and holds each for up to `maxDelay` first.
    void SetFlaky(double failShare, std::chrono::milliseconds maxDelay) {
        std::lock_guard lock(_mutex);
        _failShare = failShare;
        _maxDelay = maxDelay;
    }
    // Holds every request unanswered until released (or the server stops).
    void SetHang(bool hang) {
        {
            std::lock_guard lock(_mutex);
            _hang = hang;
        }
        _changed.notify_all();
    }

    std::vector<Request> Requests() const {
        std::lock_guard lock(_mutex);
        return _requests;
    }
    // Events of the requests answered 2xx, in arrival order.
    std::vector<nlohmann::json> Accepted() const {
        std::lock_guard lock(_mutex);
        std::vector<nlohmann::json> out;
        for (const auto& r : _requests)
            if (r.status / 100 == 2)
                for (const auto& e : r.body["events"]) out.push_back(e);
        return out;
    }
    std::vector<std::string> AcceptedIds() const {
        std::vector<std::string> ids;
        for (const auto& e : Accepted()) ids.push_back(e["insert_id"].get<std::string>());
        return ids;
    }
    // Waits (at most `timeout`) until `done` holds; checked after every request.
    bool WaitFor(const std::function<bool(const std::vector<Request>&)>& done,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60)) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, timeout, [&] { return done(_requests); });
    }

private:
    void Handle(const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(_mutex);
        _changed.wait(lock, [&] { return !_hang; });
        if (_maxDelay.count() > 0) {
            auto delay =
                std::chrono::milliseconds(std::uniform_int_distribution<long>(0, _maxDelay.count())(_rng));
            lock.unlock();
            std::this_thread::sleep_for(delay);
            lock.lock();
        }
        bool flaky = std::uniform_real_distribution<double>(0, 1)(_rng) < _failShare;
        Request r;
        r.body = nlohmann::json::parse(req.body, nullptr, false);
        bool tooLarge = r.body.is_object() && r.body["events"].size() > _maxEvents;
        bool malformed = false;
        if (r.body.is_object())
            for (const auto& e : r.body["events"]) {
                tooLarge = tooLarge || e["event_properties"].contains("huge");
                malformed = malformed || e["event_properties"].contains("malformed");
            }
        if (_refuseLeft > 0) {
            r.status = _refuseStatus;
            _hang = --_refuseLeft == 0;
        } else if (_refuseAll) {
            r.status = _refuseAll;
        } else if (r.body.is_discarded() || malformed) {
            r.status = 400;
        } else if (tooLarge) {
            r.status = 413;
        } else if (flaky) {
            r.status = 503;
        } else if (!_script.empty()) {
            r.status = _script.front();
            _script.pop_front();
        } else {
            r.status = 200;
        }
        res.status = r.status;
        _requests.push_back(std::move(r));
        _changed.notify_all();
    }

    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = -1;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<Request> _requests;
    std::deque<int> _script;
    std::size_t _maxEvents = 1'000'000;
    bool _hang = false;
    int _refuseAll = 0;
    int _refuseStatus = 0;
    std::size_t _refuseLeft = 0;
    double _failShare = 0;
    std::chrono::milliseconds _maxDelay{0};
    std::mt19937 _rng{42};
};
