#include "engine/analytics/AnalyticsSettings.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

constexpr const char* Key = "0123456789abcdef0123456789abcdef";

struct ValidationCase {
    const char* url;
    const char* key;
    bool accepted;
};

TEST(AnalyticsSettings, ValidationTable) {
    const ValidationCase cases[] = {
        {"https://collect.example.com/batch", Key, true},
        {"HTTPS://collect.example.com:8443/batch", Key, true},
        {"http://127.0.0.1:8080/batch", Key, true},
        {"http://[::1]:9000/batch", Key, true},
        {"http://localhost/batch", Key, true},
        {"http://LocalHost:1/", Key, true},
        {"http://collect.example.com/batch", Key, false},    // the key would cross a network in the clear
        {"http://127.0.0.1.example.com/batch", Key, false},  // looks like loopback, is not
        {"http://127.0.0.1@example.com/batch", Key, false},  // user information hiding the real host
        {"http://localhost:80@example.com/", Key, false},
        {"http://[::1]x/batch", Key, false},
        {"http://127.0.0.1:80x/batch", Key, false},
        {"ftp://collect.example.com/", Key, false},
        {"https://", Key, false},
        {"https://collect.example.com/a b", Key, false},
        {"collect.example.com", Key, false},
        {"https://collect.example.com/batch", "0123456789ABCDEF0123456789abcdef", false},  // upper case
        {"https://collect.example.com/batch", "0123456789abcdef0123456789abcde", false},   // 31 characters
        {"https://collect.example.com/batch", "0123456789abcdef0123456789abcdeg", false},  // not hexadecimal
        {"https://collect.example.com/batch", "", false},
    };
    for (const auto& c : cases) {
        auto why = ValidateAnalyticsSettings({c.url, c.key});
        EXPECT_EQ(!why.has_value(), c.accepted) << c.url << " / " << c.key;
        if (why && *c.key) {
            EXPECT_EQ(why->find(c.key), std::string::npos) << "the reason shows the key";
        }
    }
}

TEST(AnalyticsSettings, MaskKeepsOnlyTheLastFour) {
    EXPECT_EQ(MaskSecret(Key), std::string(28, '*') + "cdef");
    EXPECT_EQ(MaskSecret("abcde"), "*bcde");
    EXPECT_EQ(MaskSecret("abcd"), "****");
    EXPECT_EQ(MaskSecret(""), "");
}

TEST(AnalyticsSettings, LoggedAddressesShowSchemeHostAndPathOnly) {
    struct Case {
        const char* url;
        const char* shown;
    } cases[] = {
        {"https://a.example/batch", "https://a.example/batch"},
        {"https://a.example:8443/v2/batch?token=s3cret#frag", "https://a.example:8443/v2/batch?…"},
        {"https://user:pass@a.example/batch", "https://a.example/batch"},
        {"http://127.0.0.1:9/x?key=1", "http://127.0.0.1:9/x?…"},
        {"https://a.example#s3cret", "https://a.example?…"},
        {"https://a.example/\x1b[2J", "https://a.example/\\x1b[2J"},
        {"no scheme?secret", "no scheme?…"},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlForLog(c.url), c.shown) << c.url;
    // The refusal of the settings does not show it either.
    auto why = ValidateAnalyticsSettings({"http://a.example/batch?token=s3cret", Key});
    ASSERT_TRUE(why);
    EXPECT_EQ(why->find("s3cret"), std::string::npos) << *why;
}

TEST(AnalyticsSettings, FileThenEnvironment) {
    TempDir dir;
    std::map<std::string, std::string> env;
    EnvLookup lookup = [&](const std::string& name) -> std::optional<std::string> {
        auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };

    // No file, no environment: nothing configured, and that is no error.
    {
        Log::Capture log;
        auto s = LoadAnalyticsSettings(dir.path(), lookup);
        EXPECT_EQ(s.serverUrl, "");
        EXPECT_EQ(s.apiKey, "");
        EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    }

    ASSERT_TRUE(WriteFileAtomic(dir.path() / "analytics.json",
                                R"({"server_url": "https://file.example.com/b", "api_key": "aaaa"})"));
    auto fromFile = LoadAnalyticsSettings(dir.path(), lookup);
    EXPECT_EQ(fromFile.serverUrl, "https://file.example.com/b");
    EXPECT_EQ(fromFile.apiKey, "aaaa");

    env["CHOWLINE_ANALYTICS_KEY"] = Key;  // the environment wins, field by field
    auto keyFromEnv = LoadAnalyticsSettings(dir.path(), lookup);
    EXPECT_EQ(keyFromEnv.serverUrl, "https://file.example.com/b");
    EXPECT_EQ(keyFromEnv.apiKey, Key);
    env["CHOWLINE_ANALYTICS_URL"] = "http://127.0.0.1:9/b";
    EXPECT_EQ(LoadAnalyticsSettings(dir.path(), lookup).serverUrl, "http://127.0.0.1:9/b");
}

TEST(AnalyticsSettings, DamagedFileIsNamedInTheError) {
    TempDir dir;
    auto file = dir.path() / "analytics.json";
    EnvLookup none = [](const std::string&) { return std::nullopt; };
    {
        ASSERT_TRUE(WriteFileAtomic(file, "{\"server_url\": "));
        Log::Capture log;
        auto s = LoadAnalyticsSettings(dir.path(), none);
        EXPECT_EQ(s.serverUrl, "");
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string()));
    }
    {
        ASSERT_TRUE(WriteFileAtomic(file, R"({"server_url": 42, "api_key": "k"})"));
        Log::Capture log;
        auto s = LoadAnalyticsSettings(dir.path(), none);
        EXPECT_EQ(s.serverUrl, "");
        EXPECT_EQ(s.apiKey, "k");
        EXPECT_TRUE(log.Contains(LogLevel::Error, "\"server_url\""));
    }
}

}  // namespace
