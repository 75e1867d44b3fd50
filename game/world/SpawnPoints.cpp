#include "game/world/SpawnPoints.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/world/ThingsSpawn.h"

namespace chowline {

void SpawnPoints::Start() {
    _points.clear();
    for (ThingsSpawn* point : gameObject().GetComponentsInChildren<ThingsSpawn>(false))
        _points.emplace_back(point);
    if (_points.size() < 2)
        throw std::runtime_error(fmt::format(
            "SpawnPoints on '{}': needs at least two active spawn points (ThingsSpawn) on its object or "
            "below it, found {}",
            gameObject().name(), _points.size()));
    _random = engine::Engine::Get().random().Fork();
}

ThingsSpawn& SpawnPoints::GetNextPoint(const ThingsSpawn* current) {
    if (!_random)
        throw std::logic_error(
            fmt::format("SpawnPoints on '{}': a spawn point was asked for before the component started",
                        gameObject().name()));
    // The candidates are the points other than `current`, in collection order; the draw covers
    // N - 1 of them, so before the first item (no current point) the last point is never chosen.
    const int n = static_cast<int>(_points.size());
    int index = _random->UniformInt(0, n - 2);
    for (const auto& point : _points) {
        if (point.Raw() == current && point) continue;
        if (index-- > 0) continue;
        if (!point)
            throw std::runtime_error(
                fmt::format("SpawnPoints on '{}': a spawn point has been destroyed", gameObject().name()));
        return *point;
    }
    // Not reached: with at least two points there are always N - 1 candidates.
    throw std::logic_error("SpawnPoints: no candidate spawn point");
}

}  // namespace chowline
