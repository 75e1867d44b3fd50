/*
 * Looks for a shared object in the module folders, loads it and hands back the address of one
 * function in it. The first folder holding a regular file of that name decides: if that file
 * cannot be loaded or lacks the entry, ModuleError is thrown and later folders are not tried.
 */
#include "engine/core/SharedModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/core/ProgramFiles.h"

namespace engine {

std::string ModuleSearchPath() {
    std::string out;
    for (const auto& folder : ModuleFolders()) out += (out.empty() ? "" : ", ") + folder.string();
    return out;
}

void* LoadModuleEntry(const std::string& file, const char* entry) {
    // dlerror() is one state for the whole process: one loader at a time reads it.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    for (const auto& folder : ModuleFolders()) {
        std::filesystem::path path = folder / file;
        std::error_code ec;
        // With an error_code, a path that cannot be examined counts as no file instead of
        // throwing.
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = ::dlerror();
            throw ModuleError("cannot load " + path.string() + ": " + (why ? why : "unknown error"));
        }
        ::dlerror();
        void* address = ::dlsym(handle, entry);
        if (!address) throw ModuleError(path.string() + " has no entry " + entry);
        return address;
    }
    throw ModuleError("the module " + file + " is in none of the folders " + ModuleSearchPath());
}

}  // namespace engine
