#pragma once
// The keys' names in scripts and replay files.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/platform/Platform.h"

namespace chowline::tools {

// The key's name ("escape", "space", "f5"), and back (nullopt for an unknown one).
std::string_view KeyName(engine::Key key);
std::optional<engine::Key> KeyFromName(std::string_view name);
// Every key the platform knows, in a fixed order.
const std::vector<engine::Key>& AllKeys();

}  // namespace chowline::tools
