/*
 * Turns level JSON into a LevelSettingsArray. LoadLevelSettings reads the file and passes its text
 * to LoadLevelSettingsFromText, which runs a LevelSettingsReader over each array element. The
 * reader fills a record through one shared schema, then checks the finished record for values the
 * game cannot play. A refusal is an exception and stops the load at the first one, while doubtful
 * values only add lines to the caller's warnings list.
 */
#include "game/settings/LevelSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/FileIO.h"
#include "engine/serial/JsonDocument.h"
#include "game/settings/RecordSchema.h"

namespace chowline {

using nlohmann::json;

namespace detail {

// Reads records field by field and checks them. A friend of LevelSettings, so the record keeps
// its fields private and read-only for the rest of the game.
class LevelSettingsReader {
public:
    LevelSettingsReader(const std::string& source, size_t index, std::vector<std::string>* warnings)
        : _source(source), _index(index), _warnings(warnings) {}

    // Starts from the defaults, lets the schema fill in the record's fields, then checks the
    // result. The order matters: a record holding only a _targetWeight of 3 keeps the default 5
    // stages and is refused, which a check of the written fields alone would miss.
    LevelSettings Read(const json& record) const {
        LevelSettings s;
        Schema().Read(record, s, _source, fmt::format("level {}", _index));
        Check(s);
        return s;
    }

    // Every field of a level record, with its type and meaning; the rules between fields are
    // checked in Check().
    static const RecordSchema<LevelSettings>& Schema() {
        using L = LevelSettings;
        static const RecordSchema<L> schema = [] {
            RecordSchema<L> r(
                "a level record",
                "One object per level, in play order; the first is level 1 on screen and level 0 in "
                "messages. A missing field keeps its default.");
            // The integer limits let through whatever fits an int. The lower bounds named in these
            // texts are enforced by Check, so a change to one needs a change to the other.
            r.Integer("_targetWeight", &L::_targetWeight, INT_MIN, INT_MAX,
                      "kilograms to eat to finish the level; at least _progressStages")
                .Integer("_progressStages", &L::_progressStages, INT_MIN, INT_MAX,
                         "stages the target is split into (the head grows at each); at least 1")
                .Number("_movementSpeed", &L::_movementSpeed,
                        "belt speed in units per second; 0 or below gets a warning (the food never arrives)")
                .Bool("_isComplicated", &L::_isComplicated,
                      "every stage-up speeds the level up by a tenth of its base speed per stage number")
                .Bool("_isBadFoodActive", &L::_isBadFoodActive, "poisoned food comes too")
                .Bool("_isHorizontalMovingFoodActive", &L::_isHorizontalMovingFoodActive,
                      "read and kept, but nothing plays it (the two fields below switch sideways food)")
                .Bool("_badFoodHorizontalMovement", &L::_badFoodHorizontalMovement,
                      "poisoned food may move sideways")
                .Bool("_goodFoodHorizontalMovement", &L::_goodFoodHorizontalMovement,
                      "good food may move sideways")
                .Vec2("_foodSpawnTimerSteps", &L::_foodSpawnTimerSteps,
                      "min and max seconds between two items; negative parts or min above max get a warning")
                .IVec2(
                    "_goodToBadFoodRatio", &L::_goodToBadFoodRatio,
                    "odds of good against poisoned food while bad food is active; must add up to more than 0")
                .IVec2("_horizontalVelocityDenominatorSpread", &L::_horizontalVelocityDenominatorSpread,
                       "range of the divisor of a sideways item's speed (bigger: slower); must not include 0")
                .Number("_goodFoodHorizontalMovementChance", &L::_goodFoodHorizontalMovementChance,
                        "chance, 0 to 1, that a good item moves sideways (outside 0 to 1: a warning)")
                .Number("_badFoodHorizontalMovementChance", &L::_badFoodHorizontalMovementChance,
                        "chance, 0 to 1, that a poisoned item moves sideways (outside 0 to 1: a warning)");
            return r;
        }();
        return schema;
    }

private:
    static std::string Shown(const json& value) { return engine::serial::ShortJson(value); }
    static std::string Shown(glm::vec2 v) { return fmt::format("[{},{}]", v.x, v.y); }
    static std::string Shown(glm::ivec2 v) { return fmt::format("[{},{}]", v.x, v.y); }

    // Ends the whole load, not just this record. Stages of 0 in the third record of levels.json
    // give: levels.json: level 2: field "_progressStages" = 0: must be at least 1.
    [[noreturn]] void Fail(std::string_view field, const std::string& value, std::string_view reason) const {
        throw LevelDataError(
            fmt::format("{}: level {}: field \"{}\" = {}: {}", _source, _index, field, value, reason));
    }
    // A value the rules play as it stands, but hardly what its author meant: one line, and the
    // record keeps it.
    void Warn(std::string_view field, const std::string& value, std::string_view why) const {
        if (_warnings)
            _warnings->push_back(
                fmt::format("{}: level {}: field \"{}\" = {}: {}", _source, _index, field, value, why));
    }

    // Checked on the whole record, defaults included, since some rules relate two fields. Refused
    // is only what the rules cannot play: a division by zero (a stage size or a sideways divisor of
    // 0) or a draw from an empty range (the food ratio while bad food is active). Everything else
    // the rules play as it stands, with a warning where it is surely not what was meant.
    void Check(const LevelSettings& s) const {
        // Stages come first, so once the next test has passed the target is known to be at least 1
        // too. The default 100 over 5 passes; 3 over 5 is refused, as whole kilograms per stage
        // would come to 0.
        if (s._progressStages < 1)
            Fail("_progressStages", fmt::format("{}", s._progressStages), "must be at least 1");
        if (s._targetWeight < s._progressStages)
            Fail("_targetWeight", fmt::format("{}", s._targetWeight),
                 fmt::format("must be at least _progressStages ({}), or the stage size is 0",
                             s._progressStages));

        if (!(s._movementSpeed > 0.f))
            Warn("_movementSpeed", fmt::format("{}", s._movementSpeed),
                 "the food never rolls towards the head, so the level cannot be finished");

        glm::vec2 steps = s._foodSpawnTimerSteps;
        // This test and the next are independent: a pair such as (1, -1) gets both warnings.
        if (steps.x < 0.f || steps.y < 0.f)
            Warn("_foodSpawnTimerSteps", Shown(steps),
                 "a negative step spawns food at every frame its draw is below 0");
        if (steps.x > steps.y)
            Warn("_foodSpawnTimerSteps", Shown(steps),
                 "min (x) is above max (y); steps are drawn between the two");

        glm::ivec2 ratio = s._goodToBadFoodRatio;
        // Added as long long, since two parts near INT_MAX would overflow an int.
        const long long sum = static_cast<long long>(ratio.x) + ratio.y;
        if (s._isBadFoodActive && sum <= 0)
            Fail("_goodToBadFoodRatio", Shown(ratio),
                 "parts must add up to more than 0 while _isBadFoodActive is on");
        // With bad food active the sum is above 0 here, so at most one part is negative and the
        // sign of x tells which: (-1, 3) leaves only bad food, (3, -1) only good. This relies on
        // the sum test coming first.
        if (ratio.x < 0 || ratio.y < 0)
            Warn("_goodToBadFoodRatio", Shown(ratio),
                 s._isBadFoodActive ? (ratio.x <= 0 ? "a negative part: only bad food comes"
                                                    : "a negative part: only good food comes")
                                    : "a negative part (unused while _isBadFoodActive is off)");

        glm::ivec2 spread = s._horizontalVelocityDenominatorSpread;
        // The pair may be written in either order, so it is sorted before the test for 0: (-2, 3)
        // is refused, (5, 1) is kept with a warning. Unlike the food ratio, a bad range is refused
        // even when sideways food is off.
        const int lo = std::min(spread.x, spread.y), hi = std::max(spread.x, spread.y);
        if (lo <= 0 && hi >= 0)
            Fail("_horizontalVelocityDenominatorSpread", Shown(spread),
                 "the divisors must not include 0 (a sideways speed divided by 0)");
        // Ranges that include 0 are gone by now, so hi below 0 means both ends are negative, and
        // otherwise both are positive.
        if (hi < 0)
            Warn("_horizontalVelocityDenominatorSpread", Shown(spread),
                 "negative divisors move sideways food against its direction, out of the corridor");
        if (spread.x > spread.y)
            Warn("_horizontalVelocityDenominatorSpread", Shown(spread),
                 "min (x) is above max (y); divisors are drawn between the two");

        CheckChance("_goodFoodHorizontalMovementChance", s._goodFoodHorizontalMovementChance);
        CheckChance("_badFoodHorizontalMovementChance", s._badFoodHorizontalMovementChance);
    }
    // Exactly 0 and exactly 1 pass without a warning. The value is not clamped, so 1.5 stays 1.5
    // in the record.
    void CheckChance(std::string_view field, float chance) const {
        if (chance < 0.f)
            Warn(field, fmt::format("{}", chance), "below 0: no item ever moves sideways");
        else if (chance > 1.f)
            Warn(field, fmt::format("{}", chance), "above 1: every item moves sideways");
    }

    // Held by reference, so a reader must not outlive the name; the loader creates one per element
    // and drops it at once.
    const std::string& _source;
    size_t _index;
    std::vector<std::string>* _warnings;
};

}  // namespace detail

// Hands out the same static schema the loader reads with, so the documented fields are the
// accepted ones.
const SchemaDoc& LevelRecordSchema() {
    return detail::LevelSettingsReader::Schema();
}

LevelSettingsArray LoadLevelSettingsFromText(const std::string& text, const std::string& sourceName,
                                             std::vector<std::string>* warnings) {
    try {
        const json root = engine::serial::ParseJsonDocument(text, sourceName);
        if (!root.is_array())
            throw LevelDataError(fmt::format("{}: must hold a JSON array of level records, found {}",
                                             sourceName, root.type_name()));
        if (root.empty())
            throw LevelDataError(fmt::format("{}: holds no level; the game needs at least one", sourceName));

        LevelSettingsArray levels;
        levels.reserve(root.size());
        // Position in the file becomes position in the array. A throw here discards the records
        // read so far, but warnings already added stay in the caller's list.
        for (size_t i = 0; i < root.size(); ++i)
            levels.push_back(detail::LevelSettingsReader(sourceName, i, warnings).Read(root[i]));
        return levels;
    } catch (const engine::serial::JsonDocumentError& e) {
        // Rethrown so that callers can catch a single type for bad content. A LevelDataError from
        // above derives from neither caught type and passes through unchanged.
        throw LevelDataError(e.what());
    } catch (const RecordError& e) {
        throw LevelDataError(e.what());
    }
}

LevelSettingsArray LoadLevelSettings(const std::filesystem::path& path, std::vector<std::string>* warnings) {
    engine::FileRead read = engine::ReadWholeFile(path, MaxLevelFileBytes);
    // The reason in read.why completes a message that starts with the path. Testing here also
    // keeps the next line from dereferencing an empty result.
    if (!read.bytes) throw LevelDataError(fmt::format("{} {}", path.string(), read.why));
    return LoadLevelSettingsFromText(*read.bytes, path.string(), warnings);
}

}  // namespace chowline
