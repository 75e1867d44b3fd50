// What the executable loads: a headless run maps no window, GL, audio, font or HTTP library (the
// window and the HTTP sender are modules loaded on need), and a run with an analytics server loads
// the HTTP sender. The dynamic loader's own report (LD_DEBUG=libs) says which libraries were set up.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "support/ClosedPort.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

constexpr const char* Key = "0123456789abcdef0123456789abcdef";

// The file names of the shared objects whose initialisers the dynamic loader ran.
std::set<std::string> LoadedLibraries(const std::string& loaderLog) {
    std::set<std::string> names;
    static const std::regex init(R"(calling init: (\S+))");
    std::istringstream in(loaderLog);
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, init)) names.insert(m[1].str().substr(m[1].str().rfind('/') + 1));
    }
    return names;
}

bool AnyStartsWith(const std::set<std::string>& names, const std::string& prefix) {
    for (const auto& n : names)
        if (n.rfind(prefix, 0) == 0) return true;
    return false;
}

std::string Joined(const std::set<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += n + " ";
    return out;
}

TEST(LibraryLoadingTest, AHeadlessRunLoadsNoWindowAudioOrHttpLibrary) {
    TempDir dir;
    auto r =
        testsupport::Run({CHOWLINE_BINARY, "--headless", "--frames", "2", "--data-dir", dir.path().string()},
                         {"LD_DEBUG=libs"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto loaded = LoadedLibraries(r.err);
    ASSERT_TRUE(AnyStartsWith(loaded, "libstdc++")) << "no loader report: " << r.err.substr(0, 2000);
    for (const char* prefix :
         {"libSDL2", "libGL", "libEGL", "libasound", "libpulse", "libfontconfig", "libfreetype", "libcurl",
          "libssl", "libgnutls", "libkrb5", "chowline-window", "chowline-http"})
        EXPECT_FALSE(AnyStartsWith(loaded, prefix)) << prefix << " loaded: " << Joined(loaded);
}

TEST(LibraryLoadingTest, AConfiguredAnalyticsServerLoadsTheHttpSender) {
    TempDir dir;
    const std::string url = "http://127.0.0.1:" + std::to_string(ClosedPort()) + "/batch";
    auto r = testsupport::Run(
        {CHOWLINE_BINARY, "--headless", "--frames", "2", "--data-dir", dir.path().string()},
        {"LD_DEBUG=libs", "CHOWLINE_ANALYTICS_URL=" + url, std::string("CHOWLINE_ANALYTICS_KEY=") + Key});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    auto loaded = LoadedLibraries(r.err);
    EXPECT_TRUE(loaded.count("chowline-http.so")) << Joined(loaded);
    EXPECT_TRUE(AnyStartsWith(loaded, "libcurl")) << Joined(loaded);
    EXPECT_FALSE(AnyStartsWith(loaded, "libSDL2")) << Joined(loaded);
}

}  // namespace
