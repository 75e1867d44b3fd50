// The only file that sees libcurl. Built as the module chowline-http.so, loaded by MakeCurlTransport
// the first time a server is configured: a run without one never loads libcurl and its TLS stack.
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/analytics/HttpTransport.h"

namespace engine {
namespace {

struct EasyDeleter {
    void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct MultiDeleter {
    void operator()(CURLM* h) const { curl_multi_cleanup(h); }
};
struct ListDeleter {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

// libcurl treats any count other than the full size as a write error and fails the transfer.
// Without a callback it would print the body to stdout.
size_t DiscardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The failures of the server's certificate (or of the certificates to check it with), as opposed
// to a network that is down for a while.
bool IsCertificateFailure(CURLcode code) {
    switch (code) {
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
            return true;
        default:
            return false;
    }
}

class CurlTransport : public HttpTransport {
public:
    CurlTransport() {
        // Global setup must run once before handles are made, and older libcurl versions do not
        // allow it to run concurrently, hence the once flag shared by all instances.
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    }

    HttpResult PostJson(const std::string& url, const std::string& body,
                        std::chrono::steady_clock::time_point deadline,
                        const std::atomic<bool>& cancel) override {
        using namespace std::chrono;
        std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
        std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
        if (!easy || !multi) return {0, "cannot start libcurl"};
        std::unique_ptr<curl_slist, ListDeleter> headers(
            curl_slist_append(nullptr, "Content-Type: application/json"));

        auto left = duration_cast<milliseconds>(deadline - steady_clock::now()).count();
        if (left <= 0) return {0, "timed out"};
        CURL* h = easy.get();
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_POST, 1L);
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, body.data());
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, DiscardBody);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);  // a redirect could lead the key elsewhere
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
#else
        curl_easy_setopt(h, CURLOPT_PROTOCOLS, static_cast<long>(CURLPROTO_HTTP | CURLPROTO_HTTPS));
#endif
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
        char detail[CURL_ERROR_SIZE] = "";
        curl_easy_setopt(h, CURLOPT_ERRORBUFFER, detail);
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
        curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::min<long long>(left, 10'000)));
        curl_multi_add_handle(multi.get(), h);

        // The multi interface lets the wait be cut short: poll in short slices, checking `cancel`.
        int running = 1;
        CURLcode done = CURLE_OK;
        bool finished = false;
        while (!finished) {
            if (cancel.load()) {
                curl_multi_remove_handle(multi.get(), h);
                return {0, "cancelled"};
            }
            if (curl_multi_perform(multi.get(), &running) != CURLM_OK) break;
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi.get(), &queued)) {
                if (msg->msg == CURLMSG_DONE) {
                    done = msg->data.result;
                    finished = true;
                }
            }
            if (finished || running == 0) break;
            curl_multi_poll(multi.get(), nullptr, 0, 50, nullptr);
        }
        curl_multi_remove_handle(multi.get(), h);
        if (!finished) return {0, "libcurl stopped without an answer"};
        // A certificate failure names its cause ("SSL certificate problem: self-signed
        // certificate"); the code's own text only says that verification failed.
        if (IsCertificateFailure(done)) return {0, detail[0] ? detail : curl_easy_strerror(done), true};
        if (done != CURLE_OK) return {0, curl_easy_strerror(done)};
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        return {static_cast<int>(status), status == 0 ? "no HTTP answer" : ""};
    }
};

}  // namespace

}  // namespace engine

// The module's entry (HttpModule.cpp loads it).
extern "C" __attribute__((visibility("default"))) void chowline_http_transport(
    std::shared_ptr<engine::HttpTransport>& out) {
    // The object's code and its deleter live in this module, so the module must stay loaded while
    // any copy of the pointer exists.
    out = std::make_shared<engine::CurlTransport>();
}
