#pragma once
// Shared pieces of the analytics tests: a valid key, fast client options and a started client.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/analytics/AnalyticsClient.h"

namespace analytics_test {

inline constexpr const char* ProjectKey = "0123456789abcdef0123456789abcdef";

// Uploads only on the trigger a test pulls (no periodic flush), retries within milliseconds.
inline engine::AnalyticsOptions FastOptions() {
    using namespace std::chrono_literals;
    engine::AnalyticsOptions o;
    o.flushInterval = std::chrono::hours(1);
    o.backoffBase = 2ms;
    o.backoffCap = 10ms;
    o.refusedBackoffBase = 20ms;
    o.refusedBackoffCap = 40ms;
    o.requestTimeout = 5s;
    return o;
}

inline std::unique_ptr<engine::AnalyticsClient> StartClient(const std::filesystem::path& dir,
                                                            const std::string& url,
                                                            engine::AnalyticsOptions options = FastOptions(),
                                                            bool logging = false) {
    auto client = std::make_unique<engine::AnalyticsClient>(std::move(options));
    client->SetDataFolder(dir);
    client->SetDeviceId("device-1");
    client->SetServerUrl(url);
    client->SetLogging(logging);
    client->Init(ProjectKey);
    return client;
}

inline std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace analytics_test
