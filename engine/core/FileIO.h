#pragma once
// Small file helpers: whole-file reads and crash-safe writes (temp file, flush, rename).
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// Whole file, or nullopt when it cannot be opened.
std::optional<std::string> ReadFile(const std::filesystem::path& path);

// Writes `bytes` beside `path`, flushes it to disk and renames it over `path`, so a crash leaves
// either the old or the new file. Mode 0600. Returns false (and sets `error`) on failure; the old
// file is untouched then.
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes, std::string* error = nullptr);

// Creates the folder (and parents) with mode 0700 when missing. False if it cannot be made.
bool EnsureDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

}  // namespace engine
