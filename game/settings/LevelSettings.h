#pragma once
// The per-level tuning record and the level array. Records are authored in a JSON file (an array of
// objects keyed by the field names below) and are read-only once loaded; a level is an index into
// the array.
#include <glm/glm.hpp>

#include <concepts>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace chowline {

class LevelSettings;
class SchemaDoc;
namespace detail {
class LevelSettingsReader;
}
using LevelSettingsArray = std::vector<LevelSettings>;

// A level file that cannot be used. The message names the file and, where it applies, the level
// index, the field and the offending value.
class LevelDataError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LevelSettings {
public:
    // A record as newly created, before an author edits it.
    LevelSettings() = default;

    // Head Settings
    int TargetWeight() const { return _targetWeight; }
    int ProgressStages() const { return _progressStages; }
    // Level Settings
    float MovementSpeed() const { return _movementSpeed; }
    bool IsComplicated() const { return _isComplicated; }
    // Food Settings
    bool IsBadFoodActive() const { return _isBadFoodActive; }
    bool BadFoodHorizontalMovement() const { return _badFoodHorizontalMovement; }
    bool GoodFoodHorizontalMovement() const { return _goodFoodHorizontalMovement; }
    // Min (x) and max (y) seconds between two spawns.
    glm::vec2 FoodSpawnTimerSteps() const { return _foodSpawnTimerSteps; }
    // Relative odds of good (x) against bad (y) food while bad food is active.
    glm::ivec2 GoodToBadFoodRatio() const { return _goodToBadFoodRatio; }
    // Inclusive range of the integer divisor of a sideways-moving item's speed.
    glm::ivec2 HorizontalVelocityDenominatorSpread() const { return _horizontalVelocityDenominatorSpread; }
    float GoodFoodHorizontalMovementChance() const { return _goodFoodHorizontalMovementChance; }
    float BadFoodHorizontalMovementChance() const { return _badFoodHorizontalMovementChance; }

    bool operator==(const LevelSettings&) const = default;

    // Every field, in one order, for the browser's packed content (engine/serial/Pack.h).
    template <class Io, class T>
    requires std::same_as<std::remove_const_t<T>, LevelSettings>
    friend void Fields(Io& io, T& s) {
        io(s._targetWeight, s._progressStages, s._movementSpeed, s._isComplicated, s._isBadFoodActive,
           s._isHorizontalMovingFoodActive, s._badFoodHorizontalMovement, s._goodFoodHorizontalMovement,
           s._foodSpawnTimerSteps, s._goodToBadFoodRatio, s._horizontalVelocityDenominatorSpread,
           s._goodFoodHorizontalMovementChance, s._badFoodHorizontalMovementChance);
    }

private:
    friend class detail::LevelSettingsReader;  // the loader fills the authored fields

    int _targetWeight = 100;
    int _progressStages = 5;
    float _movementSpeed = 2.f;
    bool _isComplicated = false;
    bool _isBadFoodActive = false;
    bool _isHorizontalMovingFoodActive = false;  // authored, but nothing reads it
    bool _badFoodHorizontalMovement = false;
    bool _goodFoodHorizontalMovement = false;
    glm::vec2 _foodSpawnTimerSteps{1.f, 1.5f};
    glm::ivec2 _goodToBadFoodRatio{1, 1};
    glm::ivec2 _horizontalVelocityDenominatorSpread{1, 5};
    float _goodFoodHorizontalMovementChance = 0.f;
    float _badFoodHorizontalMovementChance = 0.f;
};

// The fields of a level record, as levels.json takes them and the data files' documentation shows.
const SchemaDoc& LevelRecordSchema();

// A level file is a few kilobytes; a file past this is not one.
inline constexpr std::size_t MaxLevelFileBytes = 4u << 20;

// Reads the level array from a JSON file. Throws LevelDataError when the file cannot be read (not a
// regular file, past MaxLevelFileBytes) or holds anything the game cannot play (see
// LoadLevelSettingsFromText).
LevelSettingsArray LoadLevelSettings(const std::filesystem::path& path,
                                     std::vector<std::string>* warnings = nullptr);

// Parses the level array from JSON text; `sourceName` stands for the file in messages. Missing
// fields keep the record's defaults. Refused, with a LevelDataError naming the file, the level
// index, the field and the value: text that is not a JSON array, an empty array, a record that is
// not an object, unknown fields, wrong types, numbers that are not finite (or beyond a float), and
// what the rules cannot play: stages < 1, a target below the stages (a stage size of 0), a sideways
// divisor range that includes 0, and, while bad food is active, a food ratio whose parts add up to
// 0 or less. Values the rules play but that are surely not meant (a movement speed of 0 or below,
// negative spawn steps or divisors, min above max in a pair, a negative ratio part, a chance
// outside 0..1) load as they stand, each with one line in `warnings` naming the same four things.
LevelSettingsArray LoadLevelSettingsFromText(const std::string& text,
                                             const std::string& sourceName = "<text>",
                                             std::vector<std::string>* warnings = nullptr);

}  // namespace chowline
