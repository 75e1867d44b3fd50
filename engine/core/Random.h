#pragma once
// The engine's shared random generator. Uniform draws include both ends (floats and integers);
// Value01 is a half-open [0, 1) draw for chance tests.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed) : _gen(seed), _seedSource(seed ^ 0x9E3779B97F4A7C15ull) {}

    // Inclusive draws between the two ends, in whichever order they are given.
    float Range(float a, float b);  // [a, b]
    int RangeInt(int a, int b);     // [a, b]
    std::int64_t RangeInt64(std::int64_t a, std::int64_t b);
    float Value01();  // [0, 1)
    std::mt19937_64& Generator() { return _gen; }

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
