#include "game/settings/GameSettings.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/FileIO.h"
#include "engine/core/Log.h"
#include "engine/serial/JsonDocument.h"
#include "engine/serial/StringRecord.h"

namespace chowline {

namespace {

constexpr const char* MusicKey = "_isMusicOn";
constexpr const char* SoundKey = "_isSoundOn";
constexpr const char* VibrKey = "_isVibrOn";

// A wrong value as the error shows it: scalars as JSON, cut short; arrays and objects by their
// type only, since dumping a deeply nested one would exhaust the stack.
std::string Shown(const nlohmann::json& value) {
    if (value.is_structured()) return value.type_name();
    std::string text = value.dump();
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

// A switch of the file: absent, or the boolean it holds. Anything else refuses the whole file.
std::optional<bool> ReadSwitch(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (!it->is_boolean())
        throw SettingsFileError(std::string(key) + " is not a boolean (found " + Shown(*it) + ")");
    return it->get<bool>();
}

}  // namespace

GameSettings::GameSettings(std::string persistentDataPath, bool isMusicOn, bool isSoundOn, bool isVibrOn)
    : _isMusicOn(isMusicOn),
      _isSoundOn(isSoundOn),
      _isVibrOn(isVibrOn),
      // Without a data folder the settings live in memory only: "/GameSettings" would land at the
      // root of the file system.
      _filePath(persistentDataPath.empty() ? std::string()
                                           : std::move(persistentDataPath) + std::string(SavePath)) {}

void GameSettings::SetIsMusicOn(bool value) {
    _isMusicOn = value;
    OnMusicToggled(value);
}

void GameSettings::SetIsSoundOn(bool value) {
    _isSoundOn = value;
    OnSoundToggled(value);
}

void GameSettings::SetIsVibrOn(bool value) {
    _isVibrOn = value;
    OnVibrToggled(value);
}

bool GameSettings::Save() const {
    if (_filePath.empty()) return false;
    // The keys in this order, indented by four: the layout the settings file has always had. Written
    // out here rather than through an ordered JSON type, whose code would be in the game only for
    // these three lines.
    const std::string json = fmt::format("{{\n    \"{}\": {},\n    \"{}\": {},\n    \"{}\": {}\n}}", MusicKey,
                                         _isMusicOn, SoundKey, _isSoundOn, VibrKey, _isVibrOn);
    std::string error;
    if (!engine::WriteFileAtomic(_filePath, engine::serial::WriteStringRecord(json), &error)) {
        // Logged once per run: a full or read-only storage would otherwise say so per save.
        engine::ReportSaveFailure(engine::SaveKind::Settings, std::filesystem::path(_filePath).parent_path(),
                                  "Cannot save settings file " + _filePath + ": " + error);
        return false;
    }
    return true;
}

SettingsFileContents GameSettings::ParseFile(std::string_view bytes) {
    std::string text;
    try {
        text = engine::serial::ReadStringRecord(bytes);
    } catch (const engine::serial::FormatError& e) {
        throw SettingsFileError(e.what());
    }
    nlohmann::json json;
    try {
        json = engine::serial::ParseJson(text);
    } catch (const nlohmann::json::exception& e) {
        throw SettingsFileError(std::string("not valid JSON (") + e.what() + ")");
    }
    if (!json.is_object()) throw SettingsFileError("the JSON text is not an object");
    SettingsFileContents contents;
    contents.isMusicOn = ReadSwitch(json, MusicKey);
    contents.isSoundOn = ReadSwitch(json, SoundKey);
    contents.isVibrOn = ReadSwitch(json, VibrKey);
    return contents;
}

bool GameSettings::Load() {
    if (_filePath.empty()) return true;
    // The file holds three switches: a few hundred bytes at most. A link, a pipe, a folder or a
    // larger file in its place is reported, and the next save replaces it with a real file.
    constexpr std::size_t MaxFileBytes = 4096;
    engine::FileRead read = engine::ReadWholeFile(_filePath, MaxFileBytes, engine::Links::Refuse);
    if (read.missing) return true;
    SettingsFileContents contents;
    try {
        if (!read.bytes) throw std::runtime_error("it " + read.why);
        contents = ParseFile(*read.bytes);
    } catch (const std::exception& e) {
        engine::Log::Error("Cannot load settings file {}: {}", _filePath, e.what());
        return false;
    }
    // Applied only once the whole file has been read, so a bad file changes nothing.
    if (contents.isMusicOn) _isMusicOn = *contents.isMusicOn;
    if (contents.isSoundOn) _isSoundOn = *contents.isSoundOn;
    if (contents.isVibrOn) _isVibrOn = *contents.isVibrOn;
    return true;
}

}  // namespace chowline
