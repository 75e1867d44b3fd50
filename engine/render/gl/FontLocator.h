#pragma once
// Finds a font file on the system through fontconfig.
#include <filesystem>
#include <string>

namespace engine::gl {

// The file of the best match for a fontconfig pattern ("sans-serif:bold"); empty when fontconfig
// knows no font at all.
std::filesystem::path FindSystemFont(const std::string& pattern = "sans-serif:bold");

}  // namespace engine::gl
