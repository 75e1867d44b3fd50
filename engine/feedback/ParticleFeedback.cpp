/*
 * Keeps bursts sorted by age without sorting: a play appends at the back and ageing adds the same
 * time to all, so the front is the oldest.
 */
#include "engine/feedback/ParticleFeedback.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

ParticleFeedback::ParticleFeedback(int count, glm::vec4 colour, float lifetime)
    : _count(count), _colour(colour), _lifetime(lifetime) {
    if (count < 0) throw std::invalid_argument(fmt::format("Particle feedback: count {} is negative", count));
    // Negated so that NaN is refused as well as infinity, zero and negatives.
    if (!(std::isfinite(lifetime) && lifetime > 0.f))
        throw std::invalid_argument(
            fmt::format("Particle feedback: lifetime {} must be a positive number of seconds", lifetime));
    _bursts.reserve(MaxBursts);  // playing and ageing never allocate after this
}

void ParticleFeedback::OnPlay(GameObject& origin) {
    // Dropping first keeps the size within the reserved capacity, so the push does not reallocate.
    if (_bursts.size() == MaxBursts) _bursts.erase(_bursts.begin());
    _bursts.push_back({_count, _colour, origin.transform().position(), 0.f});
}

void ParticleFeedback::Advance(float dt) {
    for (Burst& burst : _bursts) burst.age += dt;
    // With a lifetime of 0.5, two steps of 0.25 remove a burst.
    std::erase_if(_bursts, [&](const Burst& burst) { return burst.age >= _lifetime; });
}

}  // namespace engine
