#include "engine/analytics/EventQueue.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <random>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"

#include "support/TempDir.h"

using namespace engine;

namespace {

EventRecord Event(std::mt19937_64& rng, int i) {
    return MakeEventRecord("e", {{"i", i}}, "device", 1, 1000 + i, MakeUuid(rng));
}

void Upkeep(EventQueue& q) {
    while (auto u = q.PlanUpkeep()) {
        q.CarryOut(*u);
        q.Commit(*u);
    }
}

std::vector<int> Numbers(const EventQueue& q) {
    std::vector<int> out;
    for (const auto& e : q.Front(q.Size()))
        out.push_back(nlohmann::json::parse(e.record.json)["event_properties"]["i"]);
    return out;
}

std::size_t SegmentFiles(const std::filesystem::path& folder) {
    std::size_t n = 0;
    for (const auto& f : std::filesystem::directory_iterator(folder)) n += f.path().extension() == ".jsonl";
    return n;
}

TEST(EventQueue, SegmentsRollOverAndDeliveredOnesAreDeleted) {
    TempDir dir;
    auto folder = dir.path() / "q";
    std::mt19937_64 rng(7);
    {
        EventQueue q(folder, 100, /*segmentLines=*/3);
        ASSERT_TRUE(q.Load());
        for (int i = 0; i < 10; ++i) {
            q.Append(Event(rng, i));
            Upkeep(q);  // the sender's turn after every event
        }
        EXPECT_EQ(SegmentFiles(folder), 4u);  // 3 + 3 + 3 + 1
        auto front = q.Front(7);
        q.RemoveThrough(front.back().seq);  // the first 7 were delivered
        Upkeep(q);
        EXPECT_EQ(SegmentFiles(folder), 2u);  // the first two segments are wholly delivered
        EXPECT_EQ(Numbers(q), (std::vector<int>{7, 8, 9}));
    }
    // The next launch finds exactly what was not delivered, and appends to a fresh segment.
    EventQueue q(folder, 100, 3);
    ASSERT_TRUE(q.Load());
    EXPECT_EQ(Numbers(q), (std::vector<int>{7, 8, 9}));
    q.Append(Event(rng, 10));
    q.RemoveThrough(q.Front(3).back().seq);
    Upkeep(q);
    EXPECT_EQ(SegmentFiles(folder), 1u);

    EventQueue again(folder, 100, 3);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(Numbers(again), std::vector<int>{10});
}

TEST(EventQueue, LoadKeepsTheNewestUpToTheCapacity) {
    TempDir dir;
    std::mt19937_64 rng(3);
    {
        EventQueue q(dir.path(), 100);
        ASSERT_TRUE(q.Load());
        for (int i = 0; i < 8; ++i) q.Append(Event(rng, i));
    }
    EventQueue q(dir.path(), 5);
    ASSERT_TRUE(q.Load());
    EXPECT_EQ(Numbers(q), (std::vector<int>{3, 4, 5, 6, 7}));
    q.Append(Event(rng, 8));
    EXPECT_EQ(q.TakeDropped(), 1u);
    EXPECT_EQ(Numbers(q), (std::vector<int>{4, 5, 6, 7, 8}));
}

// A damaged `acked` file sends every stored event again and must never stop later launches from
// finding what was appended: a sign or the last segment number once wrapped the next segment
// number round to 0, and every launch after lost its events.
TEST(EventQueue, DamagedAckFileResendsEverythingAndLosesNothingAfter) {
    for (const char* ack : {"-1 0\n", "18446744073709551615 0\n", "1 x\n", "1 2 3\n", ""}) {
        SCOPED_TRACE(ack);
        TempDir dir;
        std::mt19937_64 rng(5);
        {
            EventQueue q(dir.path(), 100);
            ASSERT_TRUE(q.Load());
            for (int i = 0; i < 3; ++i) q.Append(Event(rng, i));
        }
        ASSERT_TRUE(WriteFileAtomic(dir.path() / "acked", ack));
        {
            Log::Capture log;
            EventQueue q(dir.path(), 100);
            ASSERT_TRUE(q.Load());
            EXPECT_TRUE(log.Contains(LogLevel::Error, "damaged; sending every stored event again"));
            EXPECT_EQ(Numbers(q), (std::vector<int>{0, 1, 2}));
            q.Append(Event(rng, 3));
        }
        for (int launch = 0; launch < 2; ++launch) {
            EventQueue q(dir.path(), 100);
            ASSERT_TRUE(q.Load());
            EXPECT_EQ(Numbers(q), (std::vector<int>{0, 1, 2, 3}));
        }
    }
}

TEST(EventQueue, AckFileAsWrittenIsReadWithOrWithoutItsNewline) {
    for (const char* ack : {"1 2\n", "1 2"}) {
        TempDir dir;
        std::mt19937_64 rng(9);
        {
            EventQueue q(dir.path(), 100);
            ASSERT_TRUE(q.Load());
            for (int i = 0; i < 3; ++i) q.Append(Event(rng, i));
        }
        ASSERT_TRUE(WriteFileAtomic(dir.path() / "acked", ack));
        Log::Capture log;
        EventQueue q(dir.path(), 100);
        ASSERT_TRUE(q.Load());
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << ack;
        EXPECT_EQ(Numbers(q), std::vector<int>{2}) << ack;
    }
}

TEST(EventQueue, ASegmentNumberWithNoRoomAfterItStartsTheNumberingAgainAndLosesNothing) {
    // A damaged name (or acked position) this large would leave no number for the next segment:
    // every launch would keep its events in memory only. The queue moves into segment 0 instead.
    struct Case {
        const char* segment;
        const char* ack;  // nullptr: no acked file
    } cases[] = {
        {"18446744073709551615.jsonl", nullptr},
        {"18446744073709551614.jsonl", nullptr},
        {"4611686018427387905.jsonl", "4611686018427387905 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segment);
        TempDir dir;
        std::mt19937_64 rng(11);
        std::string lines;
        for (int i = 0; i < 3; ++i) lines += Event(rng, i).json + "\n";
        ASSERT_TRUE(WriteFileAtomic(dir.path() / c.segment, lines));
        if (c.ack) {
            ASSERT_TRUE(WriteFileAtomic(dir.path() / "acked", c.ack));
        }
        const std::vector<int> queued = c.ack ? std::vector<int>{1, 2} : std::vector<int>{0, 1, 2};
        {
            Log::Capture log;
            EventQueue q(dir.path(), 100);
            ASSERT_TRUE(q.Load());  // events are kept on disk, not in memory only
            EXPECT_EQ(log.Count(LogLevel::Error), 1u);
            EXPECT_TRUE(log.Contains(LogLevel::Error, "the numbers start again"));
            EXPECT_EQ(Numbers(q), queued);
            q.Append(Event(rng, 3));
        }
        EXPECT_FALSE(std::filesystem::exists(dir.path() / c.segment));
        for (int launch = 0; launch < 2; ++launch) {
            Log::Capture log;
            EventQueue q(dir.path(), 100);
            ASSERT_TRUE(q.Load());
            EXPECT_EQ(log.Count(LogLevel::Error), 0u);
            std::vector<int> all = queued;
            all.push_back(3);
            EXPECT_EQ(Numbers(q), all);
            // Delivered, the queue moves on from the new numbers as usual.
            if (launch == 1) {
                q.RemoveThrough(q.Front(q.Size()).back().seq);
                Upkeep(q);
            }
        }
        EventQueue q(dir.path(), 100);
        ASSERT_TRUE(q.Load());
        EXPECT_TRUE(q.Empty());
    }
}

TEST(EventQueue, CopiesLeftByACutOffRenumberingLoadOnce) {
    // Cut after `acked` pointed at segment 0 but before the old segment went: both hold the events.
    TempDir dir;
    std::mt19937_64 rng(12);
    std::string lines;
    for (int i = 0; i < 3; ++i) lines += Event(rng, i).json + "\n";
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "00000000.jsonl", lines));
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "00000007.jsonl", lines));
    ASSERT_TRUE(WriteFileAtomic(dir.path() / "acked", "0 0\n"));
    EventQueue q(dir.path(), 100);
    ASSERT_TRUE(q.Load());
    EXPECT_EQ(Numbers(q), (std::vector<int>{0, 1, 2}));
}

TEST(EventQueue, APipeOrALinkInTheQueueFolderIsSkippedNotWaitedOn) {
    TempDir dir, elsewhere;
    std::mt19937_64 rng(13);
    {
        EventQueue q(dir.path(), 100);
        ASSERT_TRUE(q.Load());
        for (int i = 0; i < 2; ++i) q.Append(Event(rng, i));
    }
    ASSERT_EQ(::mkfifo((dir.path() / "acked").c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo((dir.path() / "00000005.jsonl").c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(elsewhere.path() / "x.jsonl", Event(rng, 9).json + "\n"));
    std::filesystem::create_symlink(elsewhere.path() / "x.jsonl", dir.path() / "00000006.jsonl");
    Log::Capture log;
    EventQueue q(dir.path(), 100);
    ASSERT_TRUE(q.Load());
    EXPECT_EQ(Numbers(q), (std::vector<int>{0, 1}));  // nothing read through the link
    EXPECT_TRUE(log.Contains(LogLevel::Error, "acked is a named pipe"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "00000005.jsonl is a named pipe"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "00000006.jsonl is a symbolic link"));
}

}  // namespace
