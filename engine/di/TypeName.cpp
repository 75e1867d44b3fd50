#include "engine/di/TypeName.h"

#ifndef __EMSCRIPTEN__
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

namespace engine::di {

#ifdef __EMSCRIPTEN__
// The browser build keeps the raw name ("N8chowline13ScreenFactoryE"): the demangler would be 42 KB
// of the page's download for messages that only a wrongly composed build shows, and the desktop
// build, composed the same way, names the type in full.
std::string TypeName(const std::type_info& type) {
    return type.name();
}
#else
std::string TypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}
#endif

}  // namespace engine::di
