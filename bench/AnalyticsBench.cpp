// LogEvent on the main thread while the sender is stuck on a server that never answers: the
// event still goes to the queue file, and the call must stay far below a frame.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/core/Log.h"

namespace {

// A loopback port that accepts connections into its backlog and never reads or answers.
class SilentServer {
public:
    SilentServer() {
        _fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        if (_fd < 0 || ::bind(_fd, reinterpret_cast<sockaddr*>(&addr), len) != 0 || ::listen(_fd, 64) != 0 ||
            ::getsockname(_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            std::abort();
        _port = ntohs(addr.sin_port);
    }
    ~SilentServer() { ::close(_fd); }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port) + "/batch"; }

private:
    int _fd = -1;
    int _port = 0;
};

void BM_LogEventServerNeverAnswers(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    SilentServer server;
    char tmpl[] = "/tmp/chowline-bench-XXXXXX";
    std::filesystem::path dir = ::mkdtemp(tmpl);
    {
        engine::AnalyticsOptions options;
        options.shutdownWait = std::chrono::milliseconds(50);
        engine::AnalyticsClient client(options);
        client.SetDataFolder(dir);
        client.SetServerUrl(server.Url());
        client.SetDeviceId("bench-device");
        client.Init("0123456789abcdef0123456789abcdef");
        int level = 0;
        for (auto _ : state) {
            auto id =
                client.LogEvent("level_started", {{"level_id", ++level}, {"custom_id", "bench-device"}});
            benchmark::DoNotOptimize(id);
        }
        state.counters["queued"] = static_cast<double>(client.QueuedCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LogEventServerNeverAnswers)->Unit(benchmark::kMicrosecond);

}  // namespace
