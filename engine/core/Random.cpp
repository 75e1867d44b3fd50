#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

float Random::Range(float a, float b) {
    if (b < a) std::swap(a, b);  // a range given the wrong way round still draws between its ends
    if (!(a < b)) return a;
    if (!std::isfinite(b - a)) {
        // The width overflows a float (from near -FLT_MAX to near FLT_MAX): draw in double.
        std::uniform_real_distribution<double> d(a, std::nextafter(static_cast<double>(b), INFINITY));
        return std::clamp(static_cast<float>(d(_gen)), a, b);
    }
    std::uniform_real_distribution<float> d(a, std::nextafter(b, INFINITY));
    float v = d(_gen);
    return v > b ? b : v;
}

int Random::RangeInt(int a, int b) {
    if (b < a) std::swap(a, b);
    return std::uniform_int_distribution<int>(a, b)(_gen);
}

std::int64_t Random::RangeInt64(std::int64_t a, std::int64_t b) {
    if (b < a) std::swap(a, b);
    return std::uniform_int_distribution<std::int64_t>(a, b)(_gen);
}

float Random::Value01() {
    // generate_canonical may round up to exactly 1 in float; keep the draw half-open.
    float v = std::uniform_real_distribution<float>(0.f, 1.f)(_gen);
    return v >= 1.f ? std::nextafter(1.f, 0.f) : v;
}

Random Random::Fork() {
    std::uint64_t seed =
        _forkFromClock
            ? static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())
            : _seedSource();
    Random r(seed);
    r.SetForkFromClock(_forkFromClock);
    return r;
}

}  // namespace engine
