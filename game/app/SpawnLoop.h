#pragma once
// Marks the scene object that holds the food spawn points, so that it can be found by type.
#include "engine/core/Component.h"

namespace chowline {

class SpawnLoop : public engine::Component {};

}  // namespace chowline
