/*
 * Pins down how JSON level records become LevelSettings, from a file through LoadLevelSettings or
 * from a string through LoadLevelSettingsFromText, whose second argument is the file name used in
 * messages. Input ends in one of three ways: it loads, it loads with warnings added to an optional
 * vector, or it is refused with a LevelDataError. Most tests walk a table of inputs and compare
 * parts of the message text, so a change of wording in the loader has to be matched here. The
 * tests share no state.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "game/settings/LevelSettings.h"
#include "support/TempDir.h"

using namespace chowline;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

TEST(LevelSettingsTest, LoadsAFileAndMissingFieldsKeepTheDefaults) {
    TempDir dir;
    const auto path = dir.path() / "levels.json";
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before the loader opens it.
    std::ofstream(path) << R"([
      {},
      {"_targetWeight": 250, "_progressStages": 10, "_movementSpeed": 3.5, "_isComplicated": true,
       "_isBadFoodActive": true, "_isHorizontalMovingFoodActive": true, "_badFoodHorizontalMovement": true,
       "_goodFoodHorizontalMovement": true, "_foodSpawnTimerSteps": [0.5, 0.75], "_goodToBadFoodRatio": [3, 0],
       "_horizontalVelocityDenominatorSpread": [2, 2], "_goodFoodHorizontalMovementChance": 0.25,
       "_badFoodHorizontalMovementChance": 1},
      {"_targetWeight": 5, "_goodToBadFoodRatio": [0, 0]}
    ])";
    const LevelSettingsArray levels = LoadLevelSettings(path);
    // Fatal on purpose: levels[0] to levels[2] are indexed below and would be out of range if
    // records were dropped.
    ASSERT_EQ(levels.size(), 3u);

    const LevelSettings& d = levels[0];
    EXPECT_EQ(d.TargetWeight(), 100);
    EXPECT_EQ(d.ProgressStages(), 5);
    EXPECT_EQ(d.MovementSpeed(), 2.f);
    EXPECT_FALSE(d.IsComplicated() || d.IsBadFoodActive() || d.BadFoodHorizontalMovement() ||
                 d.GoodFoodHorizontalMovement());
    // Exact comparison works for the floats in this test because values such as 0.25, 0.75 and 3.5
    // have exact binary forms.
    EXPECT_EQ(d.FoodSpawnTimerSteps(), glm::vec2(1.f, 1.5f));
    EXPECT_EQ(d.GoodToBadFoodRatio(), glm::ivec2(1, 1));
    EXPECT_EQ(d.HorizontalVelocityDenominatorSpread(), glm::ivec2(1, 5));
    EXPECT_EQ(d.GoodFoodHorizontalMovementChance(), 0.f);
    EXPECT_EQ(d.BadFoodHorizontalMovementChance(), 0.f);

    const LevelSettings& s = levels[1];
    EXPECT_EQ(s.TargetWeight(), 250);
    EXPECT_EQ(s.ProgressStages(), 10);
    EXPECT_EQ(s.MovementSpeed(), 3.5f);
    EXPECT_TRUE(s.IsComplicated() && s.IsBadFoodActive() && s.BadFoodHorizontalMovement() &&
                s.GoodFoodHorizontalMovement());
    EXPECT_EQ(s.FoodSpawnTimerSteps(), glm::vec2(0.5f, 0.75f));
    EXPECT_EQ(s.GoodToBadFoodRatio(), glm::ivec2(3, 0));  // every item good
    // Equal ends are a valid spread: the divisor is then fixed at 2.
    EXPECT_EQ(s.HorizontalVelocityDenominatorSpread(), glm::ivec2(2, 2));
    EXPECT_EQ(s.GoodFoodHorizontalMovementChance(), 0.25f);
    EXPECT_EQ(s.BadFoodHorizontalMovementChance(), 1.f);

    // Target equal to the stages is the smallest playable level; an empty ratio is harmless
    // while bad food is off.
    EXPECT_EQ(levels[2].TargetWeight(), 5);
}

// Each record breaks one rule. 3000000000 does not fit a 32-bit int, and 1e39 is a valid double
// but lies beyond the float maximum of about 3.4e38. A target of 4 fails against the default 5
// stages. The refused divisor spreads all contain 0, as -2 to 3 does, and the refused ratios add
// up to 0 or -1.
TEST(LevelSettingsTest, RefusesBadRecordsNamingFileIndexFieldAndValue) {
    const struct {
        const char* record;
        const char* field;
        const char* value;
    } cases[] = {
        {R"({"_targetWieght": 50})", "_targetWieght", "50"},
        {R"({"_targetWeight": "100"})", "_targetWeight", R"("100")"},
        {R"({"_targetWeight": 2.5})", "_targetWeight", "2.5"},
        {R"({"_targetWeight": 3000000000})", "_targetWeight", "3000000000"},
        {R"({"_isComplicated": 1})", "_isComplicated", "1"},
        {R"({"_foodSpawnTimerSteps": [1]})", "_foodSpawnTimerSteps", "[1]"},
        {R"({"_goodToBadFoodRatio": [1, 1.5]})", "_goodToBadFoodRatio", "[1,1.5]"},
        {R"({"_progressStages": 0})", "_progressStages", "0"},
        {R"({"_targetWeight": 4})", "_targetWeight", "4"},
        {R"({"_horizontalVelocityDenominatorSpread": [0, 5]})", "_horizontalVelocityDenominatorSpread",
         "[0,5]"},
        {R"({"_horizontalVelocityDenominatorSpread": [-2, 3]})", "_horizontalVelocityDenominatorSpread",
         "[-2,3]"},
        {R"({"_isBadFoodActive": true, "_goodToBadFoodRatio": [0, 0]})", "_goodToBadFoodRatio", "[0,0]"},
        {R"({"_movementSpeed": 1e300})", "_movementSpeed", "1e+300"},
        {R"({"_movementSpeed": 1e39})", "_movementSpeed", "1e+39"},
        {R"({"_foodSpawnTimerSteps": [1, 1e39]})", "_foodSpawnTimerSteps", "[1,1e+39]"},
        {R"({"_goodFoodHorizontalMovementChance": -1e39})", "_goodFoodHorizontalMovementChance", "-1e+39"},
        {R"({"_horizontalVelocityDenominatorSpread": [-3, 0]})", "_horizontalVelocityDenominatorSpread",
         "[-3,0]"},
        {R"({"_isBadFoodActive": true, "_goodToBadFoodRatio": [-2, 1]})", "_goodToBadFoodRatio", "[-2,1]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // The bad record is the second one: its index must be named.
        const std::string text = std::string("[{}, ") + c.record + "]";
        // Caught by hand because the message is inspected as well as the type. ADD_FAILURE is not
        // fatal, so an accepted record is reported and the remaining cases still run.
        try {
            LoadLevelSettingsFromText(text, "levels.json");
            ADD_FAILURE() << "accepted";
        } catch (const LevelDataError& e) {
            // The colon after the value marks its end: an expected 4 cannot match a reported 40.
            // Values appear in compact form, so [1, 1.5] in the record is expected as [1,1.5].
            EXPECT_THAT(e.what(), HasSubstr("levels.json: level 1: field \"" + std::string(c.field) +
                                            "\" = " + c.value + ":"));
        }
    }
}

// The counterpart of the refusals: a spread of -5 to -1 holds no 0, and a ratio of -1 to 3 still
// adds up to 2, so both load with a warning.
TEST(LevelSettingsTest, OddValuesTheRulesPlayLoadWithOneWarningLineEach) {
    const struct {
        const char* record;
        const char* warning;
    } cases[] = {
        {R"({"_movementSpeed": 0})", "field \"_movementSpeed\" = 0: the food never rolls towards the head"},
        {R"({"_movementSpeed": -2})", "field \"_movementSpeed\" = -2:"},
        {R"({"_foodSpawnTimerSteps": [-1, 2]})", "field \"_foodSpawnTimerSteps\" = [-1,2]: a negative step"},
        {R"({"_foodSpawnTimerSteps": [2, 1]})",
         "field \"_foodSpawnTimerSteps\" = [2,1]: min (x) is above max (y); steps are drawn between the two"},
        {R"({"_goodToBadFoodRatio": [-1, 3], "_isBadFoodActive": true})",
         "field \"_goodToBadFoodRatio\" = [-1,3]: a negative part: only bad food comes"},
        {R"({"_horizontalVelocityDenominatorSpread": [5, 2]})",
         "field \"_horizontalVelocityDenominatorSpread\" = [5,2]: min (x) is above max (y)"},
        {R"({"_horizontalVelocityDenominatorSpread": [-5, -1]})",
         "field \"_horizontalVelocityDenominatorSpread\" = [-5,-1]: negative divisors"},
        {R"({"_goodFoodHorizontalMovementChance": 1.5})",
         "field \"_goodFoodHorizontalMovementChance\" = 1.5: above 1: every item moves sideways"},
        {R"({"_badFoodHorizontalMovementChance": -0.1})",
         "field \"_badFoodHorizontalMovementChance\" = -0.1: below 0: no item ever moves sideways"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        std::vector<std::string> warnings;
        const auto levels =
            LoadLevelSettingsFromText(std::string("[{}, ") + c.record + "]", "levels.json", &warnings);
        ASSERT_EQ(levels.size(), 2u);
        // Exactly one line also proves that the empty record before it, all defaults, warns about
        // nothing.
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(std::string("levels.json: level 1: ") + c.warning));
    }
    // Kept as written: the rules read the record as it stands.
    std::vector<std::string> warnings;
    // Three odd fields in one record give three warnings, and none is corrected: the steps are not
    // swapped and the chance of 7 is not clamped to 1.
    const auto levels = LoadLevelSettingsFromText(
        R"([{"_foodSpawnTimerSteps": [2, 1], "_movementSpeed": 0, "_goodFoodHorizontalMovementChance": 7}])",
        "levels.json", &warnings);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(levels[0].FoodSpawnTimerSteps(), glm::vec2(2.f, 1.f));
    EXPECT_EQ(levels[0].MovementSpeed(), 0.f);
    EXPECT_EQ(levels[0].GoodFoodHorizontalMovementChance(), 7.f);
}

TEST(LevelSettingsTest, ValuesInMessagesAreCutShortHoweverLongOrDeep) {
    constexpr size_t Deep = 100'000;  // dumped whole, this would exhaust the stack
    // The outer array is level 1. In the first case the brackets start at column 6 as level 2, so
    // level 33, the first one too deep, is at 6 + 31 = 37. In the second they start at column 27
    // inside an object, as level 3, giving 27 + 30 = 57. Twenty brackets stay under the limit and
    // fail for not being an object. The long string is cut to 60 characters: its quote, 56 sevens
    // and three dots.
    const std::string deep = std::string(Deep, '[') + std::string(Deep, ']');
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {"[{}, " + deep + "]", "levels.json: line 1, column 37: values nest deeper than 32 levels here"},
        {R"([{"_foodSpawnTimerSteps": )" + deep + "}]",
         "levels.json: line 1, column 57: values nest deeper than 32 levels"},
        {"[{}, " + std::string(20, '[') + std::string(20, ']') + "]",
         "level 1: a level record must be a JSON object, found array " + std::string(20, '[') +
             std::string(20, ']')},
        {R"([{"_targetWeight": ")" + std::string(100'000, '7') + R"("}])",
         R"(field "_targetWeight" = ")" + std::string(56, '7') + "...: must be"},
        {R"([{"_goodToBadFoodRatio": [{"b": 2, "a": [1, null]}, 1]}])",
         R"(field "_goodToBadFoodRatio" = [{"a":[1,null],"b":2},1]: must be)"},
    };
    for (const auto& c : cases) {
        try {
            LoadLevelSettingsFromText(c.text, "levels.json");
            // Prints the expected message and not the input, which can be 200,000 characters long.
            ADD_FAILURE() << "accepted: " << c.says;
        } catch (const LevelDataError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.says));
            // Bounds the whole message, file name and explanation included, not just the quoted
            // value.
            EXPECT_LE(std::string(e.what()).size(), 200u) << e.what();
        }
    }
}

// Covers failures above the level of a single field: broken JSON, a top level that is not an
// array, an empty array, and an entry that is not an object.
TEST(LevelSettingsTest, RefusesFilesThatHoldNoLevelArray) {
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"[{}", "not valid JSON"},
        {R"([{"_targetWeight": 21e47483648}])", "not valid JSON"},  // beyond a double
        {R"({"_targetWeight": 100})", "JSON array"},
        {"[]", "no level"},
        {"[{}, 7]", "level 1: a level record must be a JSON object, found number 7"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            LoadLevelSettingsFromText(c.text, "levels.json");
            ADD_FAILURE() << "accepted";
        } catch (const LevelDataError& e) {
            // The file name must lead even when parsing fails before any level index is known.
            EXPECT_THAT(e.what(), StartsWith("levels.json:"));
            EXPECT_THAT(e.what(), HasSubstr(c.says));
        }
    }
    TempDir dir;
    EXPECT_THROW(
        {
            try {
                // Nothing has been written under this name in the new directory, so opening it
                // fails.
                LoadLevelSettings(dir.path() / "missing.json");
            } catch (const LevelDataError& e) {
                EXPECT_THAT(e.what(), HasSubstr("missing.json"));
                // Rethrown so that EXPECT_THROW sees the exception and checks its type; swallowed
                // here, it would count as nothing thrown and fail the test.
                throw;
            }
        },
        LevelDataError);
}

}  // namespace
