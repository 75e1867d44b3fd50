/*
 * Finds a shared object in a short list of folders, loads it and looks up one entry point, turning
 * each failure into a ModuleError. The first folder that holds the file decides: if that copy
 * fails to load, the error is thrown and later folders aren't tried.
 */
#include "engine/core/SharedModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>
#include <vector>

#ifndef CHOWLINE_MODULE_DIR
#define CHOWLINE_MODULE_DIR ""
#endif

namespace engine {
namespace {

// If the executable's link can't be read, that folder is left out without an error. The build
// folder is added only when it differs, so no folder is searched twice.
std::vector<std::filesystem::path> SearchFolders() {
    std::vector<std::filesystem::path> folders;
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) folders.push_back(self.parent_path());
    std::filesystem::path built = CHOWLINE_MODULE_DIR;
    if (!built.empty() && (folders.empty() || folders.front() != built)) folders.push_back(built);
    return folders;
}

}  // namespace

std::string ModuleSearchPath() {
    std::string out;
    for (const auto& folder : SearchFolders()) out += (out.empty() ? "" : ", ") + folder.string();
    return out;
}

void* LoadModuleEntry(const std::string& file, const char* entry) {
    // dlerror() is one state for the whole process: one loader at a time reads it.
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    for (const auto& folder : SearchFolders()) {
        std::filesystem::path path = folder / file;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        // RTLD_NOW makes an unresolved function fail here instead of at its first call; RTLD_LOCAL
        // keeps the module's symbols from resolving references in libraries loaded later.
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
