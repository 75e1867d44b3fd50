// The shared generator's draws are our own mappings of mt19937_64's words, so a seed gives the same
// numbers with every standard library. The table's values come from an independent implementation of
// mt19937_64 and of the mappings as Random.h documents them (not from this code).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Random.h"

namespace {

using engine::Random;
namespace draws = engine::draws;

TEST(PortableDraws, KnownSeedsGiveKnownNumbers) {
    struct Row {
        std::string what;
        std::uint64_t seed;
        std::function<double(Random&)> draw;
        std::vector<double> expected;
    };
    const std::vector<Row> rows = {
        {"UniformInt(0, 3)", 1, [](Random& r) { return r.UniformInt(0, 3); }, {0, 2, 2, 2, 0, 1, 0, 1}},
        {"UniformInt(1, 6)", 2, [](Random& r) { return r.UniformInt(1, 6); }, {1, 4, 2, 6, 1, 6, 2, 6}},
        {"UniformInt(5, -5)", 3, [](Random& r) { return r.UniformInt(5, -5); }, {2, -4, 4, 2, -4, -4, 4, 1}},
        {"UniformInt64(0, 4e9)",
         4,
         [](Random& r) { return static_cast<double>(r.UniformInt64(0, 4'000'000'000)); },
         {2235410135, 99284461, 2444715763, 3069870575}},
        {"UniformFloat(1, 1.5)",
         5,
         [](Random& r) { return r.UniformFloat(1.f, 1.5f); },
         {1.27151775f, 1.48608208f, 1.26890433f, 1.25884378f}},
        {"UniformFloat(-2, 3)",
         6,
         [](Random& r) { return r.UniformFloat(-2.f, 3.f); },
         {0.0539844036f, 0.69366473f, -0.937681615f, 2.77290106f}},
        {"Chance01()",
         7,
         [](Random& r) { return r.Chance01(); },
         {0.754385293f, 0.949301183f, 0.117414236f, 0.891913176f}},
    };
    for (const Row& row : rows) {
        Random r(row.seed);
        std::vector<double> got;
        for (size_t i = 0; i < row.expected.size(); ++i) got.push_back(row.draw(r));
        EXPECT_EQ(got, row.expected) << row.what << " with seed " << row.seed;
    }
    // A fork's generator is seeded from the parent's seed source, itself seeded with seed ^ 0x9E37...
    Random parent(8);
    Random forked = parent.Fork();
    std::vector<int> got;
    for (int i = 0; i < 4; ++i) got.push_back(forked.UniformInt(0, 99));
    EXPECT_EQ(got, (std::vector<int>{21, 41, 93, 7}));
}

TEST(PortableDraws, TheGeneratorIsTheStandardOne) {
    // The C++ standard's check of mt19937_64: the 10000th word from the default seed.
    Random r(5489);
    for (int i = 0; i < 9999; ++i) r.NextWord();
    EXPECT_EQ(r.NextWord(), 9981545732273789042ull);
}

// A word source that hands out chosen words and counts them.
struct Words {
    std::vector<std::uint64_t> words;
    size_t used = 0;
    std::uint64_t operator()() { return words.at(used++); }
};

TEST(PortableDraws, OffsetsSkipTheWordsThatWouldFavourLowNumbers) {
    // Width 3: 2^64 mod 3 = 1, so the word 0 is skipped and the next one taken.
    Words w{{0, 5}};
    EXPECT_EQ(draws::Offset(std::ref(w), 2), 5u % 3);
    EXPECT_EQ(w.used, 2u);
    // The lowest word kept for width 3 is 1, the highest is 2^64 - 1: both ends are reachable.
    Words ends{{1, UINT64_MAX}};
    EXPECT_EQ(draws::Offset(std::ref(ends), 2), 1u);
    EXPECT_EQ(draws::Offset(std::ref(ends), 2), UINT64_MAX % 3);
    // Widths that divide 2^64 skip nothing; the full width hands the word over as it is.
    Words none{{0, 7, 12345}};
    EXPECT_EQ(draws::Offset(std::ref(none), 3), 0u);
    EXPECT_EQ(draws::Offset(std::ref(none), 7), 7u);
    EXPECT_EQ(draws::Offset(std::ref(none), UINT64_MAX), 12345u);
    EXPECT_EQ(none.used, 3u);
}

TEST(PortableDraws, FloatDrawsReachBothEndsAndChanceNeverReachesOne) {
    EXPECT_EQ(draws::FloatAtStep(1.f, 1.5f, 0), 1.f);
    EXPECT_EQ(draws::FloatAtStep(1.f, 1.5f, draws::FloatSteps), 1.5f);
    EXPECT_EQ(draws::FloatAtStep(1.f, 1.5f, draws::FloatSteps / 2), 1.25f);
    EXPECT_EQ(draws::FloatAtStep(-0.3f, 0.7f, draws::FloatSteps), 0.7f);
    // A range wider than a float holds is still drawn from, within its ends.
    const float huge = draws::FloatAtStep(-3e38f, 3e38f, draws::FloatSteps / 4 * 3);
    EXPECT_FLOAT_EQ(huge, 1.5e38f);
    EXPECT_EQ(draws::Chance01FromWord(0), 0.f);
    EXPECT_EQ(draws::Chance01FromWord(UINT64_MAX), 1.f - 1.f / 16777216.f);
    EXPECT_LT(draws::Chance01FromWord(UINT64_MAX), 1.f);
    // The ends of the whole-number draws, including a range of every int64.
    Random r(1);
    EXPECT_EQ(r.UniformInt(4, 4), 4);
    EXPECT_EQ(r.UniformFloat(2.5f, 2.5f), 2.5f);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.UniformInt(-1, 1);
        sawLow |= v == -1;
        sawHigh |= v == 1;
        const std::int64_t any = r.UniformInt64(INT64_MIN, INT64_MAX);
        (void)any;  // every value is in range by type; the draw must not trap on the span
    }
    EXPECT_TRUE(sawLow && sawHigh);
}

// Pearson's chi-square of counts against equal shares.
double ChiSquare(const std::vector<long>& counts, long total) {
    const double expected = static_cast<double>(total) / static_cast<double>(counts.size());
    double chi = 0;
    for (long c : counts)
        chi += (static_cast<double>(c) - expected) * (static_cast<double>(c) - expected) / expected;
    return chi;
}

TEST(PortableDraws, DrawsAreEvenlySpread) {
    // 9 degrees of freedom: above 27.9 happens by chance once in a thousand runs of an even spread.
    // Fixed seeds, so the figures are the same every run.
    constexpr long N = 200000;
    constexpr double Limit = 27.9;
    Random r(2024);
    std::vector<long> ints(10), floats(10), chances(10);
    double sum = 0;
    for (long i = 0; i < N; ++i) {
        ++ints[static_cast<size_t>(r.UniformInt(0, 9))];
        const float f = r.UniformFloat(0.f, 10.f);
        ++floats[std::min<size_t>(9, static_cast<size_t>(f))];
        const float c = r.Chance01();
        ++chances[static_cast<size_t>(c * 10.f)];
        sum += c;
    }
    EXPECT_LT(ChiSquare(ints, N), Limit);
    EXPECT_LT(ChiSquare(floats, N), Limit);
    EXPECT_LT(ChiSquare(chances, N), Limit);
    EXPECT_NEAR(sum / N, 0.5, 0.005);
    // A width just above 2^63 is where skipping matters most (nearly half the words): the draws still
    // split evenly between the lower and upper half of the range.
    const std::uint64_t span = (1ull << 63) + (1ull << 62);
    long low = 0;
    for (long i = 0; i < 20000; ++i) low += draws::Offset([&r] { return r.NextWord(); }, span) <= span / 2;
    EXPECT_NEAR(static_cast<double>(low) / 20000, 0.5, 0.02);
}

}  // namespace
