/*
 * Resolves the link /proc/self/exe to the executable's folder, then joins it with relative paths
 * fixed at compile time to get the module and data folders.
 */
#include "engine/core/ProgramFiles.h"

#include <system_error>

#ifndef CHOWLINE_MODULE_RELDIR
#define CHOWLINE_MODULE_RELDIR "."
#endif
#ifndef CHOWLINE_DATA_RELDIR
#define CHOWLINE_DATA_RELDIR "."
#endif

namespace engine {
namespace {

// `base/relative` without "." or ".." parts and without a trailing separator.
std::filesystem::path Beside(const std::filesystem::path& base, const char* relative) {
    auto path = (base / relative).lexically_normal();
    // Normalising "/app/bin/." gives "/app/bin/", whose last part is empty; taking the parent
    // yields "/app/bin". ModuleFolders needs this form, since its comparison with the program
    // folder would otherwise list the same folder twice.
    if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
    return path;
}

}  // namespace

std::filesystem::path ProgramFolder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self.parent_path();
}

std::vector<std::filesystem::path> ModuleFolders() {
    std::vector<std::filesystem::path> folders;
    const auto self = ProgramFolder();
    if (self.empty()) return folders;
    folders.push_back(self);
    auto installed = Beside(self, CHOWLINE_MODULE_RELDIR);
    if (installed != self) folders.push_back(installed);
    return folders;
}

std::filesystem::path DataFolder() {
    return Beside(ProgramFolder(), CHOWLINE_DATA_RELDIR);
}

}  // namespace engine
