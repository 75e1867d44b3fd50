/*
 * Gathers the server address and project key from a JSON file and the environment, judges whether
 * they may be used, and prepares both for display in log lines. Loading fills a settings object
 * without judging the values, so a caller has to pass the result to ValidateAnalyticsSettings
 * before using it. Validation tests the key first, then the address, and builds its refusal text
 * from the masked key or the shortened address. The functions keep no state between calls; each
 * result depends on the arguments, the file and the environment.
 */
#include "engine/analytics/AnalyticsSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/serial/JsonDocument.h"

namespace engine {

// A variable that is set but empty comes back as an empty string, not nullopt, so it still
// overrides the file's value. The null check has to come first, because a std::string can't be
// built from a null pointer.
std::optional<std::string> SystemEnv(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (!value) return std::nullopt;
    return std::string(value);
}

AnalyticsSettings LoadAnalyticsSettings(const std::filesystem::path& dataDir, const EnvLookup& env) {
    AnalyticsSettings settings;
    auto file = dataDir / "analytics.json";
    // The operator's own file, which may be a link to a shared one; it is only ever read.
    constexpr std::size_t MaxSettingsBytes = 64 * 1024;
    FileRead read = ReadWholeFile(file, MaxSettingsBytes, Links::Follow);
    // A missing file passes silently; any other failed read is logged, and loading carries on with
    // empty fields.
    if (!read.bytes && !read.missing) Log::Error("Analytics settings: {}; ignoring the file", read.error);
    if (read.bytes) {
        // With exceptions off, a syntax error yields a discarded value, which the next test
        // catches together with valid JSON that isn't an object, such as an array.
        auto doc = engine::serial::ParseJson(*read.bytes, /*allowExceptions=*/false);
        if (doc.is_discarded() || !doc.is_object()) {
            Log::Error("Analytics settings {}: not a JSON object; ignoring the file", file.string());
        } else {
            auto read = [&](const char* field, std::string& out) {
                auto it = doc.find(field);
                if (it == doc.end()) return;
                if (it->is_string())
                    out = it->get<std::string>();
                else
                    Log::Error("Analytics settings {}: field \"{}\" must be a string; ignoring it",
                               file.string(), field);
            };
            read("server_url", settings.serverUrl);
            read("api_key", settings.apiKey);
        }
    }
    // Runs after the file is read so that the environment wins, field by field: the address can
    // come from a variable and the key from the file. An empty `env` function skips the step.
    if (env) {
        if (auto url = env("CHOWLINE_ANALYTICS_URL")) settings.serverUrl = *url;
        if (auto key = env("CHOWLINE_ANALYTICS_KEY")) settings.apiKey = *key;
    }
    return settings;
}

bool IsValidProjectKey(const std::string& key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

namespace {

std::string Lower(std::string s) {
    // std::tolower is undefined for negative values other than EOF, hence the unsigned char
    // parameter for bytes above 0x7f.
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// True for an empty string, which is how HostOf accepts an address with no port.
bool AllDigits(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// The host of "scheme://authority/..." with the port removed; nullopt for a malformed authority.
// An authority with user information is refused: it hides the real host ("127.0.0.1@elsewhere").
std::optional<std::string> HostOf(const std::string& afterScheme) {
    std::string authority = afterScheme.substr(0, afterScheme.find_first_of("/?#"));
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    std::string host, port;
    if (authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        // The brackets stay part of the host, so the result can be compared with "[::1]".
        host = authority.substr(0, close + 1);
        std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            // Only a port may follow the bracket: "[::1]:80" passes, "[::1]x" is refused.
            if (rest.front() != ':') return std::nullopt;
            port = rest.substr(1);
        }
    } else {
        // Splits at the first colon, so an IPv6 address without brackets fails below: "::1" leaves
        // an empty host, and "fe80::1" leaves the port ":1", which isn't all digits.
        auto colon = authority.find(':');
        host = authority.substr(0, colon);
        if (colon != std::string::npos) port = authority.substr(colon + 1);
    }
    if (host.empty() || !AllDigits(port)) return std::nullopt;
    return Lower(host);
}

}  // namespace

bool IsAllowedServerUrl(const std::string& url) {
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters in an address
    // The lowered copy serves only to match the scheme in any case; HostOf gets the original text
    // and lowers the host itself.
    std::string lower = Lower(url);
    if (lower.rfind("https://", 0) == 0) return HostOf(url.substr(8)).has_value();
    if (lower.rfind("http://", 0) == 0) {
        auto host = HostOf(url.substr(7));
        // Compares the whole host, so a longer name that merely begins with "localhost" is
        // refused.
        return host && (*host == "127.0.0.1" || *host == "[::1]" || *host == "localhost");
    }
    return false;
}

std::optional<std::string> ValidateAnalyticsSettings(const AnalyticsSettings& settings) {
    if (!IsValidProjectKey(settings.apiKey)) {
        if (settings.apiKey.empty()) return std::string("the project key is missing");
        return "the project key \"" + MaskSecret(settings.apiKey) + "\" (" +
               std::to_string(settings.apiKey.size()) +
               " characters) is not 32 lowercase hexadecimal characters";
    }
    if (!IsAllowedServerUrl(settings.serverUrl))
        return "the server address \"" + UrlForLog(settings.serverUrl) +
               "\" is not https (plain http is allowed only to 127.0.0.1, [::1] or localhost)";
    return std::nullopt;
}

std::string UrlForLog(const std::string& url) {
    std::string shown;
    std::size_t rest = 0;
    if (auto scheme = url.find("://"); scheme != std::string::npos) {
        std::size_t authorityEnd = url.find_first_of("/?#", scheme + 3);
        if (authorityEnd == std::string::npos) authorityEnd = url.size();
        std::size_t hostStart = scheme + 3;
        // User information ("user:password@") is a secret too.
        if (auto at = url.rfind('@', authorityEnd - 1); at != std::string::npos && at >= hostStart)
            hostStart = at + 1;
        // With "u:p@host:81/in?t=1" after the scheme, this keeps the scheme and "host:81"; the
        // steps below add "/in" and then "?…".
        shown = url.substr(0, scheme + 3) + url.substr(hostStart, authorityEnd - hostStart);
        rest = authorityEnd;
    }
    // The path, without the query and fragment, which may carry a token.
    std::size_t pathEnd = url.find_first_of("?#", rest);
    shown += url.substr(rest, (pathEnd == std::string::npos ? url.size() : pathEnd) - rest);
    if (pathEnd != std::string::npos) shown += "?…";
    return PrintableText(shown);
}

std::string MaskSecret(const std::string& secret) {
    // Up to 4 characters, the visible tail would be the entire secret. Longer ones keep their
    // length: "abcdef" becomes "**cdef".
    if (secret.size() <= 4) return std::string(secret.size(), '*');
    return std::string(secret.size() - 4, '*') + secret.substr(secret.size() - 4);
}

}  // namespace engine
