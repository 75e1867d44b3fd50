#pragma once
// Marks the scene object under which screens are created, so that it can be found by type.
#include "engine/core/Component.h"

namespace chowline {

class ScreenRoot : public engine::Component {};

}  // namespace chowline
