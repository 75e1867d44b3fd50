#include "engine/core/Random.h"

#include <chrono>
#include <cmath>

namespace engine {

float Random::Range(float a, float b) {
    if (!(a < b)) return a;
    std::uniform_real_distribution<float> d(a, std::nextafter(b, INFINITY));
    float v = d(_gen);
    return v > b ? b : v;
}

int Random::RangeInt(int a, int b) {
    if (b < a) return a;
    return std::uniform_int_distribution<int>(a, b)(_gen);
}

float Random::Value01() {
    // generate_canonical may round up to exactly 1 in float; keep the draw half-open.
    float v = std::uniform_real_distribution<float>(0.f, 1.f)(_gen);
    return v >= 1.f ? std::nextafter(1.f, 0.f) : v;
}

Random Random::Fork() {
    std::uint64_t seed = _forkFromClock
                             ? static_cast<std::uint64_t>(
                                   std::chrono::steady_clock::now().time_since_epoch().count())
                             : _seedSource();
    Random r(seed);
    r.SetForkFromClock(_forkFromClock);
    return r;
}

}  // namespace engine
