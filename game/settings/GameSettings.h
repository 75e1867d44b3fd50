#pragma once
// The player's music, sound and vibration switches, their change events, and the settings file
// in the persistent data folder (one serialised string holding JSON).
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Event.h"

namespace chowline {

// A settings file that cannot be used; the message says what is wrong with it.
class SettingsFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The switches a settings file holds; a switch the file leaves out is nullopt.
struct SettingsFileContents {
    std::optional<bool> isMusicOn;
    std::optional<bool> isSoundOn;
    std::optional<bool> isVibrOn;
};

class GameSettings {
public:
    // The file's name, appended as it stands to the persistent data folder's path.
    static constexpr std::string_view SavePath = "/GameSettings";

    // `persistentDataPath` is the data folder; the switches start at the authored values.
    explicit GameSettings(std::string persistentDataPath, bool isMusicOn = true, bool isSoundOn = true,
                          bool isVibrOn = true);
    GameSettings(const GameSettings&) = delete;
    GameSettings& operator=(const GameSettings&) = delete;

    // Setters store the value, then raise the matching event with it, on every write.
    bool IsMusicOn() const { return _isMusicOn; }
    void SetIsMusicOn(bool value);
    bool IsSoundOn() const { return _isSoundOn; }
    void SetIsSoundOn(bool value);
    bool IsVibrOn() const { return _isVibrOn; }
    void SetIsVibrOn(bool value);

    // Writes the three switches to the file, replacing it in one step: a crash or a failed write
    // leaves the old file whole. Returns false on failure, logged as one error line the first time
    // in the run (engine::ReportSaveFailure).
    bool Save() const;
    // Reads the file, if there is one, and sets the switches it holds without raising events.
    // A damaged file is logged as one error line and changes nothing; returns false then.
    bool Load();
    // The reading step of Load on the file's bytes. Throws SettingsFileError for a damaged record,
    // text that is not JSON, JSON that is not an object, or a switch that is not a boolean.
    static SettingsFileContents ParseFile(std::string_view bytes);

    // persistent data path + SavePath.
    const std::string& FilePath() const { return _filePath; }

    engine::Event<bool> OnMusicToggled;
    engine::Event<bool> OnSoundToggled;
    engine::Event<bool> OnVibrToggled;

private:
    bool _isMusicOn;
    bool _isSoundOn;
    bool _isVibrOn;
    std::string _filePath;
};

}  // namespace chowline
