/*
 * Feeds level file text to LoadLevelSettingsFromText and checks both ways it may end: every level
 * returned must pass RequirePlayable, and a LevelDataError must begin with the source name passed
 * in. The generator builds large arrays and deep nesting around one playable record, so that a
 * refusal comes from the part that was changed.
 */
#include "fuzz/entries/LevelDataEntry.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "game/settings/LevelSettings.h"

namespace chowline::fuzz {

namespace {

constexpr const char* SourceName = "fuzz-levels.json";

// What the loader promises of every level it returns: values the game's rules can play without a
// division by zero or a draw from an empty range, all of them finite. (Odd values the rules play,
// such as a speed of 0 or a chance above 1, load with a warning.)
void RequirePlayable(const LevelSettings& level, size_t index) {
    const auto fail = [index](const char* what) {
        return fmt::format("level {} was accepted with {}", index, what);
    };
    Require(level.ProgressStages() >= 1, fail("fewer than one stage"));
    // The stage count is already known to be at least 1, so this also rules out a target of 0 or
    // less.
    Require(level.TargetWeight() >= level.ProgressStages(), fail("a target below its stages"));
    Require(std::isfinite(level.MovementSpeed()), fail("a movement speed that is not finite"));
    const auto steps = level.FoodSpawnTimerSteps();
    Require(std::isfinite(steps.x) && std::isfinite(steps.y), fail("spawn steps that are not finite"));
    const auto ratio = level.GoodToBadFoodRatio();
    // The sum is widened before adding, so two parts near the int maximum do not overflow. A ratio
    // of [0, 0] passes only while bad food is off.
    Require(!level.IsBadFoodActive() || static_cast<long long>(ratio.x) + ratio.y > 0,
            fail("bad food on and a food ratio of 0"));
    const auto spread = level.HorizontalVelocityDenominatorSpread();
    // Both ends must lie on the same side of 0, in either order: [6, 3] and [-6, -3] pass, while
    // [-3, 6] and [0, 4] fail.
    Require(std::min(spread.x, spread.y) > 0 || std::max(spread.x, spread.y) < 0,
            fail("a divisor range that includes 0"));
    for (float chance : {level.GoodFoodHorizontalMovementChance(), level.BadFoodHorizontalMovementChance()})
        Require(std::isfinite(chance), fail("a chance that is not finite"));
}

std::string Repeated(const std::string& record, size_t count, const std::string& last) {
    std::string text = "[";
    // Leaves the final place for `last`: a count of 3 gives two copies of `record` and then
    // `last`. Comparing `i + 1` avoids the wrap that `count - 1` would have at a count of 0.
    for (size_t i = 0; i + 1 < count; ++i) text += record + ",\n";
    return text + last + "]";
}

}  // namespace

FuzzOutcome FuzzLevelData(std::string_view text) {
    // A BrokenPromise thrown by the checks inside this block is not a LevelDataError, so it passes
    // the handler and reaches the caller.
    try {
        const auto levels = LoadLevelSettingsFromText(std::string(text), SourceName);
        Require(!levels.empty(), "an empty level array was accepted");
        for (size_t i = 0; i < levels.size(); ++i) RequirePlayable(levels[i], i);
        return FuzzOutcome::Value;
    } catch (const LevelDataError& e) {
        Require(std::string_view(e.what()).starts_with(SourceName),
                std::string("a level file was refused without naming it: ") + e.what());
        return FuzzOutcome::Refused;
    }
}

std::vector<GeneratedInput> OversizedLevelData() {
    // Satisfies each rule in RequirePlayable: the target of 80 covers 5 stages, the ratio sums to
    // 4 and the spread of 3 to 6 stays above 0.
    const std::string level =
        R"({"_targetWeight": 80, "_progressStages": 5, "_movementSpeed": 5.0, "_isBadFoodActive": true,)"
        R"( "_goodToBadFoodRatio": [3, 1], "_horizontalVelocityDenominatorSpread": [3, 6],)"
        R"( "_goodFoodHorizontalMovementChance": 0.3, "_foodSpawnTimerSteps": [0.8, 1.2]})";
    constexpr size_t Many = 20'000;
    constexpr size_t Deep = 100'000;
    const std::string deep = std::string(Deep, '[') + std::string(Deep, ']');
    return {
        {"ok-20000-levels", Repeated(level, Many, level)},
        {"bad-20000-levels-last-unplayable", Repeated(level, Many, R"({"_progressStages": 0})")},
        {"bad-deep-record", "[" + deep + "]"},
        {"bad-deep-field", R"([{"_foodSpawnTimerSteps": )" + deep + "}]"},
        {"bad-deep-unclosed", std::string(Deep * 10, '[')},
        {"bad-long-string-value", R"([{"_targetWeight": ")" + std::string(4 << 20, '9') + R"("}])"},
        {"bad-huge-number", R"([{"_movementSpeed": 1)" + std::string(4 << 20, '0') + "}]"},
    };
}

}  // namespace chowline::fuzz
