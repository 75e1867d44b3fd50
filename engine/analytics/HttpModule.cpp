// MakeCurlTransport: the libcurl sender lives in the module chowline-http.so, loaded here the first
// time a server is configured, so that runs without one never load libcurl and its TLS stack.
#include <memory>

#include "engine/analytics/HttpTransport.h"
#include "engine/core/Log.h"
#include "engine/core/SharedModule.h"

namespace engine {
namespace {

constexpr const char* HttpModuleFile = "chowline-http.so";
constexpr const char* HttpModuleEntry = "chowline_http_transport";
using HttpModuleFunction = void(std::shared_ptr<HttpTransport>& out);

// Without the module nothing can be sent: every post fails with the reason, so the events stay
// queued for a later run, as with a server that cannot be reached.
class MissingTransport : public HttpTransport {
public:
    explicit MissingTransport(std::string why) : _why(std::move(why)) {}
    HttpResult PostJson(const std::string&, const std::string&, std::chrono::steady_clock::time_point,
                        const std::atomic<bool>&) override {
        return {0, _why};
    }

private:
    std::string _why;
};

}  // namespace

std::shared_ptr<HttpTransport> MakeCurlTransport() {
    try {
        auto* make = LoadModuleFunction<HttpModuleFunction>(HttpModuleFile, HttpModuleEntry);
        std::shared_ptr<HttpTransport> transport;
        make(transport);
        if (transport) return transport;
        return std::make_shared<MissingTransport>("the HTTP module made no sender");
    } catch (const ModuleError& e) {
        Log::Error("Analytics: nothing can be sent: {}", e.what());
        return std::make_shared<MissingTransport>(std::string("no HTTP sender: ") + e.what());
    }
}

}  // namespace engine
