#pragma once
// Readable C++ type names for the container's error messages.
#include <string>
#include <typeinfo>

namespace engine::di {

// The demangled name of `type` ("game::ScreenFactory"); the raw name if demangling fails.
std::string TypeName(const std::type_info& type);

}  // namespace engine::di
