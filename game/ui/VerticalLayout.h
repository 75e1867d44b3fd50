#pragma once
// Marks the child object of a vertical popup that slides; the popup's backdrop stays still.
#include "engine/core/Component.h"

namespace chowline {

class VerticalLayout final : public engine::Component {};

}  // namespace chowline
