#pragma once
// The engine's shared random generator, and how its bits become numbers.
//
// The generator is mt19937_64, whose output the C++ standard fixes bit for bit. The mappings from
// its 64-bit words to ranges are our own (below, in `draws`): the standard library's distributions
// are free to differ between implementations, and do, so a seed would play another run in the
// browser than on the desktop. With these, a seed gives the same numbers on every backend.
//
// - UniformInt(lo, hi), UniformInt64(lo, hi): every whole number from lo to hi, both included, equally
//   likely (no modulo bias).
// - UniformFloat(lo, hi): one of 2^24 + 1 evenly spaced values from lo to hi, both ends included.
// - Chance01(): one of 2^24 evenly spaced values in [0, 1): 0 included, 1 never. A chance test
//   "chance >= r" with r = Chance01() passes with probability `chance`.
// A range given the wrong way round draws between its two ends all the same.
#include <cstdint>
#include <random>

namespace engine {

namespace draws {

// Steps of a float draw: 24 bits, a float's full precision between 0.5 and 1.
inline constexpr std::uint32_t FloatSteps = 1u << 24;

// A whole number in [0, span], both ends included, from the words `next()` hands out. Words in the
// short stretch that would favour the low numbers are skipped (at most 1 in 2 for the worst span,
// practically never for small spans), so every value is equally likely.
template <class NextWord>
std::uint64_t Offset(NextWord&& next, std::uint64_t span) {
    if (span == UINT64_MAX) return next();
    const std::uint64_t width = span + 1;
    // 2^64 mod width: the count of the lowest words, beyond which the rest divide evenly by width.
    const std::uint64_t skip = (0 - width) % width;
    std::uint64_t word = next();
    while (word < skip) word = next();
    return word % width;
}

// lo + (hi - lo) * step / 2^24 for a step in [0, 2^24]: lo at step 0, hi at step 2^24, kept within
// [lo, hi]. Computed in double, so a range wider than a float holds is still drawn from.
float FloatAtStep(float lo, float hi, std::uint32_t step);

// The top 24 bits of a word as a fraction in [0, 1).
inline float Chance01FromWord(std::uint64_t word) {
    return static_cast<float>(word >> 40) * (1.f / static_cast<float>(FloatSteps));
}

}  // namespace draws

class Random {
public:
    explicit Random(std::uint64_t seed) : _gen(seed), _seedSource(seed ^ 0x9E3779B97F4A7C15ull) {}

    int UniformInt(int lo, int hi);                               // [lo, hi]
    std::int64_t UniformInt64(std::int64_t lo, std::int64_t hi);  // [lo, hi]
    float UniformFloat(float lo, float hi);                       // [lo, hi]
    float Chance01();                                             // [0, 1)
    // The generator's next 64-bit word, for callers that map bits themselves (ids, hashes).
    std::uint64_t NextWord() { return _gen(); }

    // Older names of the same draws.
    int RangeInt(int lo, int hi) { return UniformInt(lo, hi); }
    std::int64_t RangeInt64(std::int64_t lo, std::int64_t hi) { return UniformInt64(lo, hi); }
    float Range(float lo, float hi) { return UniformFloat(lo, hi); }
    float Value01() { return Chance01(); }

    // A fresh generator where the rules ask for a "clock-seeded" one. In a seeded run its seed
    // comes from this generator's seed source, so the run stays reproducible.
    Random Fork();
    // Whether Fork() uses the wall clock (true when no seed was given at start).
    void SetForkFromClock(bool fromClock) { _forkFromClock = fromClock; }

private:
    std::mt19937_64 _gen;
    std::mt19937_64 _seedSource;
    bool _forkFromClock = false;
};

}  // namespace engine
