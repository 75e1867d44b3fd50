/*
 * Turns a level file into checked LevelSettings records, or throws a LevelDataError that names the
 * source. LoadLevelSettings reads the bytes, LoadLevelSettingsFromText parses the JSON array, and
 * a LevelSettingsReader for each record fills the fields key by key and then checks the record as
 * a whole. Values the rules cannot play stop the load, while doubtful ones are kept and add a line
 * to the caller's warnings. The array is returned only after every record has passed, so a caller
 * never gets part of the levels.
 */
#include "game/settings/LevelSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/FileIO.h"

namespace chowline {

using nlohmann::json;

namespace detail {

// Reads records field by field and checks them. A friend of LevelSettings, so the record keeps
// its fields private and read-only for the rest of the game.
class LevelSettingsReader {
public:
    LevelSettingsReader(const std::string& source, size_t index, std::vector<std::string>* warnings)
        : _source(source), _index(index), _warnings(warnings) {}

    LevelSettings Read(const json& record) const {
        if (!record.is_object())
            throw LevelDataError(
                fmt::format("{}: level {}: a level record must be a JSON object, found {} {}", _source,
                            _index, record.type_name(), Shown(record)));
        // Starts from the defaults and overwrites only the keys present, so a field the record
        // leaves out keeps its default and is checked with it.
        LevelSettings s;
        for (const auto& [key, value] : record.items()) ReadField(s, key, value);
        Check(s);
        return s;
    }

private:
    // Values in messages are cut short so that a huge value cannot flood the log.
    static constexpr size_t ShownLength = 60;
    static std::string Shown(const json& value) {
        std::string text;
        AppendShown(text, value);
        // One long string is appended whole by AppendShown, so the text can be well past the limit
        // here. The cut leaves 57 characters and three dots, 60 in all.
        if (text.size() > ShownLength) text = text.substr(0, ShownLength - 3) + "...";
        return text;
    }
    // Appends `value` as dump() writes it, but stops once the text is past ShownLength: a deeply
    // nested value dumped whole would recurse as deep and exhaust the stack. Each level of nesting
    // adds a bracket, so this recursion stays within ShownLength levels.
    static void AppendShown(std::string& text, const json& value) {
        if (text.size() > ShownLength) return;
        if (!value.is_structured()) {
            text += value.dump();
            return;
        }
        const bool object = value.is_object();
        text += object ? '{' : '[';
        // The length is tested before each element as well, so a long flat array is left early
        // instead of being walked to its end.
        for (auto it = value.begin(); it != value.end() && text.size() <= ShownLength; ++it) {
            if (it != value.begin()) text += ',';
            // Wrapping the key in a json value makes dump() quote and escape it as it would a
            // string.
            if (object) text += json(it.key()).dump() + ':';
            AppendShown(text, it.value());
        }
        text += object ? '}' : ']';
    }
    static std::string Shown(glm::vec2 v) { return fmt::format("[{},{}]", v.x, v.y); }
    static std::string Shown(glm::ivec2 v) { return fmt::format("[{},{}]", v.x, v.y); }

    // Never returns, so the code after a failed check needs no branch: Int, for one, converts only
    // what IsInt has accepted.
    [[noreturn]] void Fail(std::string_view field, const std::string& value, std::string_view reason) const {
        throw LevelDataError(
            fmt::format("{}: level {}: field \"{}\" = {}: {}", _source, _index, field, value, reason));
    }
    // A value the rules play as it stands, but hardly what its author meant: one line, and the
    // record keeps it.
    void Warn(std::string_view field, const std::string& value, std::string_view why) const {
        // Without a list the warning is dropped; the record comes out the same either way.
        if (_warnings)
            _warnings->push_back(
                fmt::format("{}: level {}: field \"{}\" = {}: {}", _source, _index, field, value, why));
    }

    static bool IsInt(const json& v) {
        // The parser stores a number without a minus sign as unsigned, so only the upper bound
        // matters here: 2147483647 passes and 2147483648 does not. A number written as 5.0 is a
        // float to the parser and is refused, whole or not.
        if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max();
        if (v.is_number_integer()) {
            // Negative numbers arrive here and are compared in 64 bits, so -2147483649 is seen as
            // out of range instead of wrapping to a positive int.
            auto i = v.get<std::int64_t>();
            return i >= std::numeric_limits<std::int32_t>::min() &&
                   i <= std::numeric_limits<std::int32_t>::max();
        }
        return false;
    }
    // Any JSON number that a float holds as a finite value.
    static bool IsFloat(const json& v) {
        if (!v.is_number()) return false;
        double d = v.get<double>();
        // The range is tested as a double, before Float narrows the value: 1e300 is finite here
        // but does not fit a float. Integers pass too, so 3 is as good as 3.0.
        return std::isfinite(d) && std::fabs(d) <= static_cast<double>(FLT_MAX);
    }
    static bool IsPair(const json& v, bool (*part)(const json&)) {
        // The size is tested before the parts are touched, and `part` holds each of them to the
        // same rule as a single value of that type.
        return v.is_array() && v.size() == 2 && part(v[0]) && part(v[1]);
    }

    int Int(std::string_view field, const json& v) const {
        if (!IsInt(v)) Fail(field, Shown(v), "must be a 32-bit integer");
        return static_cast<int>(v.get<std::int64_t>());
    }
    float Float(std::string_view field, const json& v) const {
        if (!IsFloat(v)) Fail(field, Shown(v), "must be a finite number");
        return static_cast<float>(v.get<double>());
    }
    bool Bool(std::string_view field, const json& v) const {
        if (!v.is_boolean()) Fail(field, Shown(v), "must be true or false");
        return v.get<bool>();
    }
    glm::vec2 Vec2(std::string_view field, const json& v) const {
        if (!IsPair(v, IsFloat)) Fail(field, Shown(v), "must be a pair of numbers [x, y]");
        return {static_cast<float>(v[0].get<double>()), static_cast<float>(v[1].get<double>())};
    }
    glm::ivec2 IVec2(std::string_view field, const json& v) const {
        if (!IsPair(v, IsInt)) Fail(field, Shown(v), "must be a pair of 32-bit integers [x, y]");
        return {static_cast<int>(v[0].get<std::int64_t>()), static_cast<int>(v[1].get<std::int64_t>())};
    }

    // Keys must match exactly, and an unknown one stops the load, so a misspelt name is reported
    // instead of leaving its field at the default unnoticed. A new field needs a branch here, and
    // a rule in Check if some of its values cannot be played.
    void ReadField(LevelSettings& s, const std::string& key, const json& v) const {
        if (key == "_targetWeight")
            s._targetWeight = Int(key, v);
        else if (key == "_progressStages")
            s._progressStages = Int(key, v);
        else if (key == "_movementSpeed")
            s._movementSpeed = Float(key, v);
        else if (key == "_isComplicated")
            s._isComplicated = Bool(key, v);
        else if (key == "_isBadFoodActive")
            s._isBadFoodActive = Bool(key, v);
        else if (key == "_isHorizontalMovingFoodActive")
            s._isHorizontalMovingFoodActive = Bool(key, v);
        else if (key == "_badFoodHorizontalMovement")
            s._badFoodHorizontalMovement = Bool(key, v);
        else if (key == "_goodFoodHorizontalMovement")
            s._goodFoodHorizontalMovement = Bool(key, v);
        else if (key == "_foodSpawnTimerSteps")
            s._foodSpawnTimerSteps = Vec2(key, v);
        else if (key == "_goodToBadFoodRatio")
            s._goodToBadFoodRatio = IVec2(key, v);
        else if (key == "_horizontalVelocityDenominatorSpread")
            s._horizontalVelocityDenominatorSpread = IVec2(key, v);
        else if (key == "_goodFoodHorizontalMovementChance")
            s._goodFoodHorizontalMovementChance = Float(key, v);
        else if (key == "_badFoodHorizontalMovementChance")
            s._badFoodHorizontalMovementChance = Float(key, v);
        else
            Fail(key, Shown(v), "unknown field");
    }

    // Checked on the whole record, defaults included, since some rules relate two fields. Refused
    // is only what the rules cannot play: a division by zero (a stage size or a sideways divisor of
    // 0) or a draw from an empty range (the food ratio while bad food is active). Everything else
    // the rules play as it stands, with a warning where it is surely not what was meant.
    void Check(const LevelSettings& s) const {
        if (s._progressStages < 1)
            Fail("_progressStages", fmt::format("{}", s._progressStages), "must be at least 1");
        // The stage count is at least 1 by now, so this also keeps the target above 0. The stage
        // size is a whole-number division: a target of 9 in 10 stages would give 0, a target of 10
        // gives 1.
        if (s._targetWeight < s._progressStages)
            Fail("_targetWeight", fmt::format("{}", s._targetWeight),
                 fmt::format("must be at least _progressStages ({}), or the stage size is 0",
                             s._progressStages));

        if (!(s._movementSpeed > 0.f))
            Warn("_movementSpeed", fmt::format("{}", s._movementSpeed),
                 "the food never rolls towards the head, so the level cannot be finished");

        glm::vec2 steps = s._foodSpawnTimerSteps;
        // This test and the next are independent, so [-1, -2] earns both warnings.
        if (steps.x < 0.f || steps.y < 0.f)
            Warn("_foodSpawnTimerSteps", Shown(steps),
                 "a negative step spawns food at every frame its draw is below 0");
        if (steps.x > steps.y)
            Warn("_foodSpawnTimerSteps", Shown(steps),
                 "min (x) is above max (y); steps are drawn between the two");

        glm::ivec2 ratio = s._goodToBadFoodRatio;
        // Added in 64 bits, since two parts of 2000000000 are each valid but their sum overflows
        // an int.
        const long long sum = static_cast<long long>(ratio.x) + ratio.y;
        if (s._isBadFoodActive && sum <= 0)
            Fail("_goodToBadFoodRatio", Shown(ratio),
                 "parts must add up to more than 0 while _isBadFoodActive is on");
        // While bad food is active the sum is above 0 here, so at most one part is negative and
        // the sign of x tells which: [-1, 3] brings only bad food, [3, -1] only good.
        if (ratio.x < 0 || ratio.y < 0)
            Warn("_goodToBadFoodRatio", Shown(ratio),
                 s._isBadFoodActive ? (ratio.x <= 0 ? "a negative part: only bad food comes"
                                                    : "a negative part: only good food comes")
                                    : "a negative part (unused while _isBadFoodActive is off)");

        glm::ivec2 spread = s._horizontalVelocityDenominatorSpread;
        // Ordering the pair first lets one test serve both ways of writing it: [-2, 3] and [3, -2]
        // both span 0 and are refused, while [2, 5] passes.
        const int lo = std::min(spread.x, spread.y), hi = std::max(spread.x, spread.y);
        if (lo <= 0 && hi >= 0)
            Fail("_horizontalVelocityDenominatorSpread", Shown(spread),
                 "the divisors must not include 0 (a sideways speed divided by 0)");
        // A range across 0 has been refused above, so a negative upper end means that every
        // divisor is negative, as in [-5, -2].
        if (hi < 0)
            Warn("_horizontalVelocityDenominatorSpread", Shown(spread),
                 "negative divisors move sideways food against its direction, out of the corridor");
        if (spread.x > spread.y)
            Warn("_horizontalVelocityDenominatorSpread", Shown(spread),
                 "min (x) is above max (y); divisors are drawn between the two");

        CheckChance("_goodFoodHorizontalMovementChance", s._goodFoodHorizontalMovementChance);
        CheckChance("_badFoodHorizontalMovementChance", s._badFoodHorizontalMovementChance);
    }
    // The limits themselves are fine: 0 and 1 give no warning. A chance outside them is reported
    // but not clamped.
    void CheckChance(std::string_view field, float chance) const {
        if (chance < 0.f)
            Warn(field, fmt::format("{}", chance), "below 0: no item ever moves sideways");
        else if (chance > 1.f)
            Warn(field, fmt::format("{}", chance), "above 1: every item moves sideways");
    }

    // Held by reference, so the name must outlive the reader; the loader keeps to this by using
    // each reader as a temporary within one statement.
    const std::string& _source;
    size_t _index;
    std::vector<std::string>* _warnings;
};

}  // namespace detail

LevelSettingsArray LoadLevelSettingsFromText(const std::string& text, const std::string& sourceName,
                                             std::vector<std::string>* warnings) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::exception& e) {  // a syntax error, or a number beyond a double's range
        throw LevelDataError(fmt::format("{}: not valid JSON: {}", sourceName, e.what()));
    }
    // The shape is settled before a record is read, so the loop below has an array with at least
    // one element.
    if (!root.is_array())
        throw LevelDataError(fmt::format("{}: must hold a JSON array of level records, found {}", sourceName,
                                         root.type_name()));
    if (root.empty())
        throw LevelDataError(fmt::format("{}: holds no level; the game needs at least one", sourceName));

    LevelSettingsArray levels;
    levels.reserve(root.size());
    // Messages count levels from 0, as the index is passed on unchanged. The first refused record
    // ends the load and discards the levels read so far, but warnings already added stay in the
    // caller's list.
    for (size_t i = 0; i < root.size(); ++i)
        levels.push_back(detail::LevelSettingsReader(sourceName, i, warnings).Read(root[i]));
    return levels;
}

LevelSettingsArray LoadLevelSettings(const std::filesystem::path& path, std::vector<std::string>* warnings) {
    engine::FileRead read = engine::ReadWholeFile(path, MaxLevelFileBytes);
    // A failed read is thrown as LevelDataError too, so callers meet the same type for a file that
    // cannot be read and for one with bad contents.
    if (!read.bytes) throw LevelDataError(fmt::format("{} {}", path.string(), read.why));
    return LoadLevelSettingsFromText(*read.bytes, path.string(), warnings);
}

}  // namespace chowline
