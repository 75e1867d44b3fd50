/*
 * Sends JSON POSTs through the page's JavaScript and brings the answers back to C++. A post parks
 * its callback in a map under a fresh id, passes the id to fetch() and returns; once the request
 * is answered, fails or times out, the exported C function finds the callback by that id and runs
 * it. A beacon has neither id nor callback: its caller only learns whether the browser accepted
 * it.
 */
#include "engine/platform/web/FetchTransport.h"

#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>

namespace engine::web {
namespace {

// Requests waiting for their answer, by id; the page's promise calls chowline_fetch_done.
std::map<int, std::function<void(HttpResult)>> g_pending;
int g_nextId = 1;

// The desktop's transport neither follows redirects nor sends cookies; a redirect is answered as
// such (302) so the client keeps the events. Errors come back as a malloc'ed text.
EM_JS(void, chowline_fetch_post, (int id, const char* url, const char* body, int timeoutMs), {
    var controller = typeof AbortController != 'undefined' ? new AbortController() : null;
    var timer = setTimeout(
        function() {
            // The abort rejects the promise, and the catch below reports it as status 0 with the
            // text 'timed out'. Without an AbortController the timer has no effect.
            if (controller) controller.abort();
        },
        timeoutMs);
    var finish = function(status, error) {
        clearTimeout(timer);
        var text = 0;
        if (error) {
            // lengthBytesUTF8 does not count the closing zero: 'timed out' needs 9 + 1 = 10 bytes.
            var size = lengthBytesUTF8(error) + 1;
            text = _malloc(size);
            stringToUTF8(error, text, size);
        }
        Module._chowline_fetch_done(id, status, text);
    };
    try {
        fetch(UTF8ToString(url), {
            method : 'POST',
            headers : {'Content-Type' : 'application/json'},
            body : UTF8ToString(body),
            redirect : 'manual',
            credentials : 'omit',
            cache : 'no-store',
            signal : controller ? controller.signal : undefined
        })
            .then(function(response) {
                // With redirect 'manual' the browser hides a redirect's real status behind 0,
                // which would read as a failure here.
                finish(response.type == 'opaqueredirect' ? 302 : response.status, null);
            })
            .catch(function(e) { finish(0, String(e && e.name == 'AbortError' ? 'timed out' : e)); });
    } catch (e) {
        // When fetch() itself throws, the answer still waits for a later event, so the callback
        // does not run inside PostJson.
        setTimeout(
            function() { finish(0, String(e)); }, 0);
    }
});

EM_JS(int, chowline_send_beacon, (const char* url, const char* body), {
    if (!navigator.sendBeacon) return 0;
    var address = UTF8ToString(url);
    var text = UTF8ToString(body);
    try {
        // The Blob's type becomes the Content-Type header; a bare string would go out as plain
        // text.
        return navigator.sendBeacon(address, new Blob([text],
                                                      {
                                                          type:
                                                              'application/json'
                                                      }))
                   ? 1
                   : 0;
    } catch (e) {
        // Some browsers take no JSON type in a beacon: a keep-alive fetch carries it instead.
        try {
            fetch(address, {
                method : 'POST',
                headers : {'Content-Type' : 'application/json'},
                body : text,
                keepalive : true,
                credentials : 'omit'
            });
            // The request has only been started: its outcome is not known here.
            return 1;
        } catch (e2) {
            return 0;
        }
    }
});

class FetchTransport : public AsyncHttpTransport {
public:
    void PostJson(const std::string& url, const std::string& body, std::chrono::milliseconds timeout,
                  std::function<void(HttpResult)> done) override {
        int id = g_nextId++;
        // Stored before the JavaScript call, so the entry is there whenever the answer comes.
        g_pending.emplace(id, std::move(done));
        chowline_fetch_post(id, url.c_str(), body.c_str(), static_cast<int>(timeout.count()));
    }
    bool Beacon(const std::string& url, const std::string& body) override {
        return chowline_send_beacon(url.c_str(), body.c_str()) != 0;
    }
};

}  // namespace

std::shared_ptr<AsyncHttpTransport> MakeFetchTransport() {
    return std::make_shared<FetchTransport>();
}

}  // namespace engine::web

// Takes ownership of the error text, which is copied and then freed even when the id is unknown.
// Status 0 means that no HTTP answer came, and only then is the text passed on.
extern "C" EMSCRIPTEN_KEEPALIVE void chowline_fetch_done(int id, int status, char* error) {
    using engine::web::g_pending;
    auto it = g_pending.find(id);
    std::string why = error ? error : "";
    std::free(error);
    if (it == g_pending.end()) return;
    auto done = std::move(it->second);
    // The entry is gone before the callback runs, so the callback may post again and change the
    // map, and a second answer for this id is ignored.
    g_pending.erase(it);
    done(engine::HttpResult{status, status ? std::string() : why});
}
