// The window's link opening: the desktop's URL opener started with the address as its one argument,
// and its answer collected from the frame loop. Stand-in openers are small scripts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/FileIO.h"
#include "engine/platform/sdl/UrlOpener.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::sdl::UrlOpener;
using namespace std::chrono_literals;

fs::path Script(const fs::path& dir, const std::string& body) {
    fs::path file = dir / "opener";
    std::ofstream(file) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(file, fs::perms::owner_all);
    return file;
}

// Polls until every opener has been heard from (or 10 s).
std::vector<UrlOpener::Failure> Settle(UrlOpener& opener) {
    std::vector<UrlOpener::Failure> all;
    for (auto until = std::chrono::steady_clock::now() + 10s;
         opener.Pending() > 0 && std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(5ms))
        for (auto& f : opener.Poll()) all.push_back(f);
    return all;
}

TEST(UrlOpener, TheAddressArrivesAsOneArgumentAndAFailingOpenerIsReported) {
    TempDir dir;
    // RFC 3986 allows $ ( ) ; & ' in an address: they must reach the opener as they are, in one
    // argument, with no shell of ours reading them.
    const std::string url = "https://a.example/$(touch%20x);a&b='c'";
    struct Case {
        std::string body;
        bool fails;
        const char* why;
    } cases[] = {
        {"printf '%s' \"$1\" > \"$(dirname \"$0\")/got\"; exit 0", false, ""},
        {"printf '%s' \"$1\" > \"$(dirname \"$0\")/got\"; exit 3", true,
         "found no program to open it (exit status 3)"},
        {"printf '%s' \"$1\" > \"$(dirname \"$0\")/got\"; kill -9 $$", true, "was stopped by signal 9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        fs::remove(dir.path() / "got");
        UrlOpener opener(Script(dir.path(), c.body).string());
        std::string why;
        ASSERT_TRUE(opener.Open(url, &why)) << why;
        auto failures = Settle(opener);
        EXPECT_EQ(engine::ReadFile(dir.path() / "got", TestFileCap), url);
        ASSERT_EQ(failures.size(), c.fails ? 1u : 0u);
        if (c.fails) {
            EXPECT_EQ(failures[0].url, url);
            EXPECT_NE(failures[0].why.find(c.why), std::string::npos) << failures[0].why;
        }
    }
}

TEST(UrlOpener, AMissingOpenerFailsAtOnceAndALateAnswerIsNoFailure) {
    UrlOpener missing("chowline-no-such-opener");
    std::string why;
    EXPECT_FALSE(missing.Open("https://a.example/", &why));
    EXPECT_NE(why.find("cannot be started"), std::string::npos) << why;
    EXPECT_EQ(missing.Pending(), 0u);

    // A browser started in the foreground keeps its opener running: past the patience, whatever it
    // ends with is not the link's failure.
    TempDir dir;
    UrlOpener slow(Script(dir.path(), "sleep 0.3; exit 3").string(), 50ms);
    ASSERT_TRUE(slow.Open("https://a.example/", &why)) << why;
    EXPECT_TRUE(Settle(slow).empty());
}

}  // namespace
