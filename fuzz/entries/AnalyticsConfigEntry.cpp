/*
 * Feeds arbitrary bytes to the analytics settings loader as a file on disk, then checks rules on
 * whatever comes back. Logged lines must name the file, an address the engine allows must mean the
 * same to libcurl, and a refusal must give a reason. A generator supplies large and deeply nested
 * inputs as well.
 */
#include "fuzz/entries/AnalyticsConfigEntry.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "engine/analytics/AnalyticsSettings.h"
#include "engine/core/Log.h"
#include "fuzz/entries/ScratchFolder.h"

namespace chowline::fuzz {

namespace {

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The scheme and host libcurl would connect to for `url`, or nullopt when it refuses the address.
std::optional<std::pair<std::string, std::string>> CurlSchemeAndHost(const std::string& url) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    Require(handle != nullptr, "libcurl could not make a URL handle");
    if (curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
    const auto part = [&](CURLUPart which) -> std::optional<std::string> {
        char* text = nullptr;
        if (curl_url_get(handle.get(), which, &text, 0) != CURLUE_OK) return std::nullopt;
        // curl_url_get allocates the string, so it is copied before curl_free.
        std::string out(text);
        curl_free(text);
        return out;
    };
    auto scheme = part(CURLUPART_SCHEME);
    auto host = part(CURLUPART_HOST);
    if (!scheme || !host) return std::nullopt;
    return std::pair{Lower(*scheme), Lower(*host)};
}

void RequireCurlAgrees(const std::string& url) {
    const auto target = CurlSchemeAndHost(url);
    if (!target) return;  // libcurl refuses it: nothing would be sent
    const auto& [scheme, host] = *target;
    // `url` has already passed the engine's check; if libcurl read it differently, data could go
    // to a place that check did not approve.
    Require(scheme == "https" || scheme == "http", "an allowed address has the scheme " + scheme);
    // Plain http is accepted for loopback only; libcurl returns an IPv6 host with its brackets.
    if (scheme == "http")
        Require(host == "127.0.0.1" || host == "[::1]" || host == "localhost",
                "an allowed plain http address reaches the host " + host + ": " + url);
}

}  // namespace

FuzzOutcome FuzzAnalyticsConfig(std::string_view text) {
    const auto& folder = FreshScratchFolder();
    const auto file = folder / "analytics.json";
    WriteScratchFile(file, text);

    // Opened before loading so that the loader's lines are collected.
    engine::Log::Capture log;
    const auto settings = engine::LoadAnalyticsSettings(folder, nullptr);
    for (const auto& line : log.Lines())
        Require(line.text.find(file.string()) != std::string::npos,
                "an error line without the file: " + line.text);

    // Tested apart from the full validation, so an allowed address is compared even when the key
    // is refused.
    if (engine::IsAllowedServerUrl(settings.serverUrl)) RequireCurlAgrees(settings.serverUrl);
    if (const auto why = engine::ValidateAnalyticsSettings(settings)) {
        Require(!why->empty(), "the settings were refused without a reason");
        const std::string& key = settings.apiKey;
        // A key of up to 4 characters could occur in the message by chance, and a key inside the
        // address could appear along with it.
        if (key.size() > 4 && settings.serverUrl.find(key) == std::string::npos)
            Require(why->find(key) == std::string::npos, "a refusal shows the project key in clear");
    } else {
        Require(engine::IsValidProjectKey(settings.apiKey) && engine::IsAllowedServerUrl(settings.serverUrl),
                "settings passed the check with a bad key or address");
    }
    // Decided by logged errors, not by the validator's answer: a refusal that logs no error still
    // yields Value.
    return log.Count(engine::LogLevel::Error) > 0 ? FuzzOutcome::Refused : FuzzOutcome::Value;
}

std::vector<GeneratedInput> OversizedAnalyticsConfigs() {
    const std::string key = "0123456789abcdef0123456789abcdef";
    // 32 << 10 is 32,768 letters and 4 << 20 is 4,194,304; the last two nest arrays 100,000 and
    // 1,000,000 deep.
    return {
        {"ok-32kib-url", R"({"server_url": "https://example.org/)" + std::string(32 << 10, 'p') +
                             R"(", "api_key": ")" + key + R"("})"},
        // Past the file's cap: refused whole, with a line naming the file.
        {"bad-4mib-url", R"({"server_url": "https://example.org/)" + std::string(4 << 20, 'p') +
                             R"(", "api_key": ")" + key + R"("})"},
        {"bad-4mib-key", R"({"api_key": ")" + std::string(4 << 20, 'k') + R"("})"},
        {"bad-deep-field",
         R"({"server_url": )" + std::string(100'000, '[') + std::string(100'000, ']') + "}"},
        {"bad-deep-unclosed", std::string(1'000'000, '[')},
    };
}

}  // namespace chowline::fuzz
