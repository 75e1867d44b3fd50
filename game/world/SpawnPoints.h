#pragma once
// The set of food spawn points: the ThingsSpawn components on its own object and its active
// descendants, collected once when it starts. It picks the point for each new item so that two
// items in a row never share one.
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"

namespace chowline {

class ThingsSpawn;

class SpawnPoints : public engine::Component {
public:
    // Collects the points and makes the point generator (a fork of the engine's generator, so a
    // seeded run stays reproducible). Fewer than two points is refused with std::runtime_error.
    void Start() override;

    // A uniformly drawn point other than `current` (none before the first item). With exactly two
    // points the first call gives the first point and later calls alternate.
    ThingsSpawn& GetNextPoint(const ThingsSpawn* current);

    size_t Count() const { return _points.size(); }

private:
    std::vector<engine::Ref<ThingsSpawn>> _points;
    std::optional<engine::Random> _random;
};

}  // namespace chowline
