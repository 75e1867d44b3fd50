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
bool WriteFileAtomic(const std::filesystem::path& path, const std::string& bytes,
                     std::string* error = nullptr);

// Creates the folder (and parents) with mode 0700 when missing; every folder it makes gets that
// mode. False if it cannot be made.
bool EnsureDirectory(const std::filesystem::path& dir, std::string* error = nullptr);

// A save into the data folder `folder` failed (`what` says which file and why). Logs one error line
// the first time for that folder in this run and nothing afterwards: a device whose storage is full
// or read-only would otherwise say so on every save. True when it logged. Thread-safe.
bool ReportSaveFailure(const std::filesystem::path& folder, const std::string& what);

// Deletes what killed saves left in `dir`: the temporary files "<name>.tmp<pid>-<n>" of
// WriteFileAtomic whose process no longer runs. Returns how many were removed.
std::size_t RemoveStaleTempFiles(const std::filesystem::path& dir);

}  // namespace engine
