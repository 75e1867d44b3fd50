#pragma once
// The preferences store: 32-bit integers by key, kept in one small JSON file in the data folder
// and written atomically on every change. A damaged or unreadable file (a link, a pipe, a folder, past
// the cap) is logged and read as empty; the next save replaces it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Prefs {
public:
    // A few keys: anything larger is not this file.
    static constexpr std::size_t MaxFileBytes = 64 * 1024;

    // An in-memory store (no file): for tests and for a data folder that cannot be written.
    Prefs() = default;
    explicit Prefs(std::filesystem::path file);

    std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0) const;
    void SetInt(const std::string& key, std::int32_t value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);

    const std::filesystem::path& file() const { return _file; }
    // Parses the file format; nullopt and a reason for anything but an object of 32-bit integers.
    static std::optional<std::map<std::string, std::int32_t>> Parse(const std::string& text,
                                                                    std::string* why);

private:
    void Save();
    std::filesystem::path _file;
    std::map<std::string, std::int32_t> _values;
};

}  // namespace engine
