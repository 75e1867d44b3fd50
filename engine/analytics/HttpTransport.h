#pragma once
// How the analytics sender reaches its server: one JSON POST at a time. libcurl in the game; tests
// may put their own in.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace engine {

struct HttpResult {
    int status = 0;     // the HTTP status of the answer; 0 when no answer arrived
    std::string error;  // why no answer arrived (connection refused, timed out, cancelled...)
    // No answer because the server's TLS certificate was not accepted (self-signed, expired, for
    // another name...): a fault that retrying soon will not mend.
    bool certificateRefused = false;
};

class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // POSTs `body` with the type application/json. Gives up at `deadline`, and soon (within about
    // 50 ms) after `cancel` becomes true. Redirects are not followed.
    virtual HttpResult PostJson(const std::string& url, const std::string& body,
                                std::chrono::steady_clock::time_point deadline,
                                const std::atomic<bool>& cancel) = 0;
};

// A transport that answers later, for a client without a sender thread (the browser's fetch). The
// answer arrives through `done` on the thread that pumps the client, never inside PostJson.
class AsyncHttpTransport {
public:
    virtual ~AsyncHttpTransport() = default;
    // Starts a POST of `body` with the type application/json; gives up after `timeout`. Redirects
    // are not followed.
    virtual void PostJson(const std::string& url, const std::string& body, std::chrono::milliseconds timeout,
                          std::function<void(HttpResult)> done) = 0;
    // Hands `body` over for sending while the program goes away (no answer comes back). False when
    // it was not taken.
    virtual bool Beacon(const std::string& url, const std::string& body) = 0;
};

// The libcurl transport: http and https only, peer and host verified.
std::shared_ptr<HttpTransport> MakeCurlTransport();

}  // namespace engine
