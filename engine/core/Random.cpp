#include "engine/core/Random.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace engine {

namespace draws {

float FloatAtStep(float lo, float hi, std::uint32_t step) {
    if (step >= FloatSteps) return hi;
    if (step == 0) return lo;
    const double a = lo, b = hi;
    const double v = a + (b - a) * (static_cast<double>(step) / static_cast<double>(FloatSteps));
    return std::clamp(static_cast<float>(v), lo, hi);
}

}  // namespace draws

int Random::UniformInt(int lo, int hi) {
    return static_cast<int>(UniformInt64(lo, hi));
}

std::int64_t Random::UniformInt64(std::int64_t lo, std::int64_t hi) {
    if (hi < lo) std::swap(lo, hi);
    // The span and the offset in unsigned arithmetic, where wrapping is defined: lo + offset lands
    // in [lo, hi] even when the range covers every int64.
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
    const std::uint64_t offset = draws::Offset([this] { return _gen(); }, span);
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) + offset);
}

float Random::UniformFloat(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    if (!(lo < hi)) return lo;  // one value (or NaN ends): nothing to draw
    const auto step = static_cast<std::uint32_t>(draws::Offset([this] { return _gen(); }, draws::FloatSteps));
    return draws::FloatAtStep(lo, hi, step);
}

float Random::Chance01() {
    return draws::Chance01FromWord(_gen());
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
