#pragma once
// Marks one food spawn point. Its authored position and orientation place new food and fix the
// direction in which it rolls.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace chowline {

class ThingsSpawn : public engine::Component {
public:
    // The spawn point's world position.
    glm::vec3 GetSpawnPosition() const { return transform().position(); }
};

}  // namespace chowline
