#pragma once
// A folder of this process under the temp folder for the targets whose reader takes a folder:
// emptied before each input, removed when the process ends.
#include <filesystem>
#include <string_view>

namespace chowline::fuzz {

// The folder, empty. Throws std::runtime_error when it cannot be made: the target cannot run then.
const std::filesystem::path& FreshScratchFolder();

// Writes `bytes` to `path` (made or replaced). Throws std::runtime_error when it cannot.
void WriteScratchFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace chowline::fuzz
