#pragma once
// Marks the root scene object of the playing field, so that it can be found by type.
#include "engine/core/Component.h"

namespace chowline {

class GameScene : public engine::Component {};

}  // namespace chowline
