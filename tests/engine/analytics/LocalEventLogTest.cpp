// The local events file's cap and the room it leaves on the disk.
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <string>

#include "engine/analytics/AnalyticsClient.h"
#include "engine/analytics/LocalEventLog.h"
#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "support/TempDir.h"
#include "tests/engine/analytics/AnalyticsTestSupport.h"

using namespace engine;
using analytics_test::ReadLines;

namespace {

std::string Line(int i) {
    return "{\"n\":" + std::to_string(i) + "}";
}

// Reserving no bytes keeps the free space on the machine that runs the tests out of the result, so
// the event count alone decides what is dropped.
LocalEventLog::Limits Small(std::size_t events) {
    LocalEventLog::Limits limits;
    limits.maxEvents = events;
    limits.reserveBytes = 0;
    return limits;
}

TEST(LocalEventLog, PastTheCapTheOldestGoAndTheNewestStayInWholeLines) {
    TempDir dir;
    const auto file = dir.path() / "events.jsonl";
    LocalEventLog log;
    std::string error;
    std::size_t cut = 0;
    ASSERT_TRUE(log.Open(file, Small(8), &error, &cut)) << error;
    // Every append reports Written, even one that would pass the cap, because room is made by
    // dropping old lines and not by turning the new one away.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(log.Append(Line(i)), LocalEventLog::Result::Written) << i;
    auto lines = ReadLines(file);
    ASSERT_LE(lines.size(), 8u);
    ASSERT_GE(lines.size(), 6u);  // a quarter goes at a time, not everything
    for (std::size_t k = 0; k < lines.size(); ++k) EXPECT_EQ(lines[k], Line(30 - int(lines.size()) + int(k)));
    EXPECT_EQ(log.dropped(), 30 - lines.size());
    EXPECT_EQ(log.events(), lines.size());
}

TEST(LocalEventLog, AFileAlreadyPastTheCapIsCutToItsNewestOnOpen) {
    TempDir dir;
    const auto file = dir.path() / "events.jsonl";
    {
        std::ofstream out(file);
        for (int i = 0; i < 50; ++i) out << Line(i) << "\n";
        out << "{\"torn";  // a last line a crash cut short
    }
    LocalEventLog log;
    std::string error;
    std::size_t cut = 0;
    ASSERT_TRUE(log.Open(file, Small(10), &error, &cut)) << error;
    // `cut` counts the 6 bytes of the torn tail, not the 40 whole lines the cap removes.
    EXPECT_EQ(cut, 6u);
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front(), Line(40));
    EXPECT_EQ(lines.back(), Line(49));
    // Had the torn text stayed, this event would be joined to it on one line and would not read
    // back as written.
    ASSERT_EQ(log.Append(Line(50)), LocalEventLog::Result::Written);
    EXPECT_EQ(ReadLines(file).back(), Line(50));
}

TEST(LocalEventLog, ANearlyFullDiskDropsTheOldestHalfThenRefusesRatherThanTakeTheReservedRoom) {
    TempDir dir;
    const auto file = dir.path() / "events.jsonl";
    LocalEventLog log;
    std::string error;
    std::size_t cut = 0;
    ASSERT_TRUE(log.Open(file, Small(100), &error, &cut)) << error;
    for (int i = 0; i < 20; ++i) ASSERT_EQ(log.Append(Line(i)), LocalEventLog::Result::Written);
    // The same log is opened again with other limits. Its 20 events are far below the cap of 100,
    // so from here on only the reserve can cause a drop or a refusal.
    log.Close();
    // No disk has this much free: every append finds the reserved room would be taken.
    auto limits = Small(100);
    limits.reserveBytes = std::numeric_limits<std::uintmax_t>::max() / 2;
    ASSERT_TRUE(log.Open(file, limits, &error, &cut)) << error;
    // The append drops events 0 to 9 to make room, still finds too little, and gives up without
    // writing event 20.
    EXPECT_EQ(log.Append(Line(20)), LocalEventLog::Result::NoRoom);
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 10u) << "the oldest half went first";
    EXPECT_EQ(lines.front(), Line(10));
    EXPECT_EQ(lines.back(), Line(19));
    // The refused event is not counted here, only the 10 lines taken out of the file.
    EXPECT_EQ(log.dropped(), 10u);
}

TEST(AnalyticsLocal, TheLocalFileIsCappedLikeTheQueueAndTheDropsAreCountedInALine) {
    TempDir dir;
    // Lives outside the client's scope so that it also holds what is logged while the client shuts
    // down.
    Log::Capture captured;
    {
        AnalyticsOptions options = analytics_test::FastOptions();
        options.maxQueueEvents = 12;
        AnalyticsClient client(options);
        client.SetDataFolder(dir.path());
        ASSERT_TRUE(client.Init(""));
        for (int i = 0; i < 40; ++i) client.LogEvent("tick", {{"i", i}});
        client.Shutdown();
    }
    auto lines = ReadLines(dir.path() / AnalyticsClient::LocalFileName);
    EXPECT_LE(lines.size(), 12u);
    EXPECT_NE(lines.back().find("\"i\":39"), std::string::npos) << lines.back();
    EXPECT_EQ(captured.Count(LogLevel::Error), 0u);
    std::size_t dropLines = 0;
    for (const auto& line : captured.Lines())
        if (line.text.find("dropped the oldest") != std::string::npos) ++dropLines;
    EXPECT_EQ(dropLines, 2u) << "the first drop, then the run's count at its end";
    // The total must agree with the file: with 12 lines left it reads 40 - 12 = 28.
    EXPECT_TRUE(captured.Contains(LogLevel::Warning,
                                  "dropped the oldest " + std::to_string(40 - lines.size()) + " events of"));
}

}  // namespace
