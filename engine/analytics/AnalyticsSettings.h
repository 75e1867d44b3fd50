#pragma once
// The analytics client's two settings, the server address and the project key: where they are read
// from, how they are checked, and how the key is shown in log lines.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

struct AnalyticsSettings {
    std::string serverUrl;  // empty: no server, events stay in a local file
    std::string apiKey;
};

// Looks an environment variable up; nullopt when it is not set.
using EnvLookup = std::function<std::optional<std::string>(const std::string& name)>;
std::optional<std::string> SystemEnv(const std::string& name);

// Reads `analytics.json` ({"server_url": "...", "api_key": "..."}, both optional) from the data
// folder, then lets CHOWLINE_ANALYTICS_URL and CHOWLINE_ANALYTICS_KEY override each field. A missing
// file is no error; a damaged file or a field that is not a string gets an error line naming the
// file and field and counts as absent. Nothing is validated here (the client does that on start).
AnalyticsSettings LoadAnalyticsSettings(const std::filesystem::path& dataDir,
                                        const EnvLookup& env = SystemEnv);

// 32 lowercase hexadecimal characters.
bool IsValidProjectKey(const std::string& key);

// An address the key may be sent to: https with a host, or plain http to the loopback host only
// (127.0.0.1, [::1] or localhost, any port), so the key never crosses a network in the clear.
bool IsAllowedServerUrl(const std::string& url);

// Both settings checked together: nullopt when they may be used, else the reason (the key masked).
std::optional<std::string> ValidateAnalyticsSettings(const AnalyticsSettings& settings);

// The address as log lines show it: scheme, host (with its port) and path. User information, the
// query and the fragment are left out (a query may carry a token); control characters are escaped.
std::string UrlForLog(const std::string& url);

// The secret with every character but the last 4 replaced by '*' (all of it when 4 or shorter).
std::string MaskSecret(const std::string& secret);

}  // namespace engine
