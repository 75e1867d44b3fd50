/*
 * Loads the integer map once at construction and answers reads from memory after that. The
 * constructor hands the file's text to Parse and takes over the map only if the whole text passes,
 * so one bad entry leaves the store empty. SetInt, and DeleteKey when it removed something,
 * rewrite the whole file through Save before returning. A failed save keeps the new value in
 * memory, and the next change tries to write everything again.
 */
#include "engine/core/Prefs.h"

#include <nlohmann/json.hpp>

#include <limits>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/serial/JsonDocument.h"

namespace engine {

Prefs::Prefs(std::filesystem::path file) : _file(std::move(file)) {
    FileRead read = ReadWholeFile(_file, MaxFileBytes, Links::Refuse);
    if (!read.bytes) {
        // No file yet is the first run. Anything else is reported; the next save replaces it.
        if (!read.missing) Log::Error("Preferences: {}; using defaults", read.error);
        return;
    }
    std::string why;
    auto parsed = Parse(*read.bytes, &why);
    if (!parsed) {
        Log::Error("Preferences file {} is damaged ({}); using defaults", _file.string(), why);
        return;
    }
    _values = std::move(*parsed);
}

std::optional<std::map<std::string, std::int32_t>> Prefs::Parse(const std::string& text, std::string* why) {
    auto j = engine::serial::ParseJson(text, false);
    if (j.is_discarded()) {
        if (why) *why = "not JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        if (why) *why = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::int32_t> out;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const auto& v = it.value();
        // The way a number is written decides: 3 passes, while 3.0 is a float to the parser and
        // rejects the whole text.
        if (!v.is_number_integer()) {
            if (why) *why = "key \"" + it.key() + "\" is not an integer";
            return std::nullopt;
        }
        // Unsigned values are capped at 2^40 before the signed conversion, which is still far
        // above the 32-bit limit, so the check below refuses them. Without the cap,
        // 18446744073709551615 would become -1 and be accepted.
        auto wide = v.is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(
                                                 v.get<unsigned long long>(), 1ull << 40))
                                           : v.get<long long>();
        if (wide < std::numeric_limits<std::int32_t>::min() ||
            wide > std::numeric_limits<std::int32_t>::max()) {
            if (why) *why = "key \"" + it.key() + "\" is outside the 32-bit range";
            return std::nullopt;
        }
        out[it.key()] = static_cast<std::int32_t>(wide);
    }
    return out;
}

std::int32_t Prefs::GetInt(const std::string& key, std::int32_t defaultValue) const {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void Prefs::SetInt(const std::string& key, std::int32_t value) {
    _values[key] = value;
    Save();
}

bool Prefs::HasKey(const std::string& key) const {
    return _values.count(key) != 0;
}

void Prefs::DeleteKey(const std::string& key) {
    // Erasing an absent key returns 0, so the file is not rewritten for nothing.
    if (_values.erase(key)) Save();
}

void Prefs::Save() {
    if (_file.empty()) return;
    nlohmann::json j = nlohmann::json::object();
    for (const auto& [k, v] : _values) j[k] = v;
    std::string error;
    // The old file stays whole; a storage that keeps failing is reported once, not per change.
    if (!WriteFileAtomic(_file, j.dump(2) + "\n", &error))
        ReportSaveFailure(SaveKind::Progress, _file.parent_path(), "Preferences not saved: " + error);
}

}  // namespace engine
