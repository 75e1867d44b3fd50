// Delivery to an HTTPS server on loopback whose certificate the sender cannot accept (self-signed):
// one error line naming the cause, and the long backoff of a server that refuses the uploads.
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/analytics/HttpTransport.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"
#include "tests/engine/analytics/AnalyticsTestSupport.h"

using namespace engine;
using namespace analytics_test;
using namespace std::chrono_literals;

namespace {

// Writes a fresh key and a certificate for 127.0.0.1 signed by that key itself (no authority the
// system trusts has signed it).
void WriteSelfSignedCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> pkey(EVP_EC_gen("P-256"), EVP_PKEY_free);
    ASSERT_TRUE(pkey);
    std::unique_ptr<X509, decltype(&X509_free)> x509(X509_new(), X509_free);
    ASSERT_TRUE(x509);
    X509_set_version(x509.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), 1);
    X509_gmtime_adj(X509_getm_notBefore(x509.get()), -60);
    X509_gmtime_adj(X509_getm_notAfter(x509.get()), 3600);
    X509_set_pubkey(x509.get(), pkey.get());
    X509_NAME* name = X509_get_subject_name(x509.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    X509_set_issuer_name(x509.get(), name);
    ASSERT_GT(X509_sign(x509.get(), pkey.get(), EVP_sha256()), 0);
    auto write = [](const std::filesystem::path& path, auto&& writeTo) {
        std::unique_ptr<std::FILE, decltype(&std::fclose)> f(std::fopen(path.c_str(), "w"), std::fclose);
        ASSERT_TRUE(f);
        ASSERT_EQ(writeTo(f.get()), 1);
    };
    write(cert, [&](std::FILE* f) { return PEM_write_X509(f, x509.get()); });
    write(key, [&](std::FILE* f) {
        return PEM_write_PrivateKey(f, pkey.get(), nullptr, nullptr, 0, nullptr, nullptr);
    });
}

// The libcurl transport, with each attempt's times and result kept.
class RecordingTransport : public HttpTransport {
public:
    struct Attempt {
        std::chrono::steady_clock::time_point start, end;
        HttpResult result;
    };
    explicit RecordingTransport(std::shared_ptr<HttpTransport> inner) : _inner(std::move(inner)) {}
    HttpResult PostJson(const std::string& url, const std::string& body,
                        std::chrono::steady_clock::time_point deadline,
                        const std::atomic<bool>& cancel) override {
        const auto start = std::chrono::steady_clock::now();
        HttpResult result = _inner->PostJson(url, body, deadline, cancel);
        std::lock_guard lock(_mutex);
        _attempts.push_back({start, std::chrono::steady_clock::now(), result});
        return result;
    }
    std::vector<Attempt> Attempts() const {
        std::lock_guard lock(_mutex);
        return _attempts;
    }

private:
    std::shared_ptr<HttpTransport> _inner;
    mutable std::mutex _mutex;
    std::vector<Attempt> _attempts;
};

TEST(AnalyticsTls, ACertificateThatIsNotAcceptedIsOneErrorLineAndTheLongBackoff) {
    TempDir dir;
    WriteSelfSignedCertificate(dir.path() / "cert.pem", dir.path() / "key.pem");
    httplib::SSLServer server((dir.path() / "cert.pem").c_str(), (dir.path() / "key.pem").c_str());
    ASSERT_TRUE(server.is_valid());
    std::atomic<int> requests{0};
    server.Post("/batch", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.status = 200;
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    // The short backoff stays under 2 ms, the long one starts at 150 ms or more.
    auto options = FastOptions();
    options.backoffBase = 1ms;
    options.backoffCap = 2ms;
    options.refusedBackoffBase = 300ms;
    options.refusedBackoffCap = 600ms;
    options.shutdownWait = 0ms;
    auto transport = std::make_shared<RecordingTransport>(MakeCurlTransport());
    options.transport = transport;
    std::vector<RecordingTransport::Attempt> attempts;
    {
        Log::Capture log;
        auto client = StartClient(dir.path() / "data", "https://127.0.0.1:" + std::to_string(port) + "/batch",
                                  options, /*logging=*/true);
        ASSERT_EQ(client->Mode(), AnalyticsMode::Server);
        for (int i = 0; i < 3; ++i) client->LogEvent("e");
        client->OnBackground();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (transport->Attempts().size() < 3 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(5ms);
        attempts = transport->Attempts();
        EXPECT_EQ(client->QueuedCount(), 3u) << "the events wait for a server that can be trusted";
        client->Shutdown();

        std::vector<std::string> errors;
        for (const auto& line : log.Lines())
            if (line.level == LogLevel::Error) errors.push_back(line.text);
        ASSERT_EQ(errors.size(), 1u) << "one line for the whole outage";
        EXPECT_NE(errors[0].find("TLS certificate is not accepted"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("self-signed certificate"), std::string::npos) << "the cause: " << errors[0];
    }
    server.stop();
    serving.join();

    ASSERT_GE(attempts.size(), 3u);
    for (const auto& a : attempts) {
        EXPECT_TRUE(a.result.certificateRefused) << a.result.error;
        EXPECT_EQ(a.result.status, 0);
    }
    for (size_t i = 1; i < 3; ++i) {
        const auto waited =
            std::chrono::duration_cast<std::chrono::milliseconds>(attempts[i].start - attempts[i - 1].end);
        EXPECT_GE(waited.count(), 150) << "retry " << i << " came on the short backoff";
    }
    EXPECT_EQ(requests.load(), 0) << "nothing was sent over a connection the sender cannot trust";
}

}  // namespace
