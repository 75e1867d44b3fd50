#pragma once
// Marks the scene object that holds the conveyor belt and its parts, so that it can be found by type.
#include "engine/core/Component.h"

namespace chowline {

class RootConveyor : public engine::Component {};

}  // namespace chowline
