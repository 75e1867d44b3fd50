#include "engine/analytics/EventQueue.h"

#include <gtest/gtest.h>

#include <random>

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

}  // namespace
