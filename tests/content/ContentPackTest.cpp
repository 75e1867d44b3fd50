/*
 * Checks that content survives being packed and unpacked, and that bytes which are not a whole
 * pack of this format are refused. The round trip compares the ContentData that went into
 * PackContent with the one UnpackContent returns, first for the authored files and then for the
 * altered copy from EveryFieldSet. The refusals feed in bytes that are no pack at all, then a good
 * pack with one thing spoiled, and compare the start of each ContentError with the expected text.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "content/ContentData.h"
#include "content/ContentPack.h"
#include "support/TempDir.h"

using namespace chowline;
using namespace chowline::content;

namespace {

// The authored content with every field of every packed type away from its default, so a field
// the pack leaves out cannot read back equal.
ContentData EveryFieldSet() {
    ContentData d = ContentData::Load(ContentData::DefaultDir());
    d.levels =
        LoadLevelSettingsFromText(R"([{"_targetWeight": 70, "_progressStages": 7, "_movementSpeed": 3.5,
        "_isComplicated": true, "_isBadFoodActive": true, "_isHorizontalMovingFoodActive": true,
        "_badFoodHorizontalMovement": true, "_goodFoodHorizontalMovement": true,
        "_foodSpawnTimerSteps": [0.7, 2.5], "_goodToBadFoodRatio": [5, 2],
        "_horizontalVelocityDenominatorSpread": [2, 9], "_goodFoodHorizontalMovementChance": 0.25,
        "_badFoodHorizontalMovementChance": 0.75}])");
    FoodSpec& food = d.good.at(0);
    // The look is left empty here and assigned below, once its parts have been built.
    food = FoodSpec{"Plum", true, 9, 2.5f, 0.75f, FoodShape::Cone, 0.3f, 0.05f, {0.1f, 0.2f, 0.3f}, {}};
    LookPart part{"Stalk", LookShape::Cylinder, {1, 2, 3}, {4, 5, 6}, {7, 8, 9},
                  true,    {0.5f, 0.6f, 0.7f},  0.8f,      1.5f,      "leaf",
                  {}};
    LookPart tip;
    tip.shape = LookShape::Box;
    part.parts.push_back(tip);
    // One part with its fields filled in and a child of its own, then one left at its defaults, so
    // the round trip covers nesting, a list of several parts and default values inside a list.
    food.look = {part, LookPart{}};
    SceneSpec& s = d.scene;
    s.menu = {{1, 2, 3}, {4, 5, 6}, 40};
    s.stage = {{7, 8, 9}, {1, 1, 1}, 50};
    s.head = {{2, 2, 2}, {3, 3, 3}, 70};
    s.beltPosition = {1, 2, 3};
    s.beltLength = 20;
    s.beltWidth = 4;
    s.spawnPoints = {{1, 2, 3}, {-1, -2, -3}};
    s.headPosition = {0.5f, 0, 1};
    s.mouthCenter = {0.1f, 0.3f, -0.2f};
    s.mouthSize = {0.3f, 1.2f, 1.1f};
    s.timings = {1.5f, 6.f, 90, 4.f, 3.f, 1.f, 0.5f};
    s.contactUsUrl = "mailto:a@b.c";
    s.privacyPolicyUrl = "https://example.org/p";
    s.termsOfUseUrl = "https://example.org/t";
    s.poisonCaption = "Bad";
    s.loadingText = "Wait";
    s.startupHint = "Drag";
    s.tapFastText = "TAP!";
    s.poisonHint = "Careful";
    s.linkFailedText = "No app";
    s.musicOn = s.soundOn = s.vibrOn = false;
    d.fingerprint = "0123456789abcdef";
    d.warnings = {"one", "two, with \xC3\xA9"};
    return d;
}

TEST(ContentPackTest, ReadsBackExactlyWhatTheDataFilesGive) {
    const ContentData authored = ContentData::Load(ContentData::DefaultDir());
    EXPECT_EQ(UnpackContent(PackContent(authored), "content.pack"), authored);
    const ContentData every = EveryFieldSet();
    // Without a difference the second round trip would merely repeat the first and prove nothing
    // about the altered fields.
    ASSERT_NE(every, authored);
    EXPECT_EQ(UnpackContent(PackContent(every), "content.pack"), every);
}

TEST(ContentPackTest, RefusesAnythingElseNamingTheFile) {
    const std::string pack = PackContent(ContentData::Load(ContentData::DefaultDir()));
    std::string otherFormat = pack;
    // Only this byte changes, so the tag still matches and the refusal must come from the format
    // check, which reports the 7.
    otherFormat[22] = '\x07';  // the format number follows the 22 bytes of the tag
    struct Case {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"", "web/content.pack: not a content pack of this game"},
        {R"({"levels": []})", "web/content.pack: not a content pack of this game"},
        {otherFormat,
         "web/content.pack: a content pack of format 7; this build reads format 1 (build the page again)"},
        {pack.substr(0, pack.size() - 1), "web/content.pack: a damaged content pack: cut short"},
        {pack + "x", "web/content.pack: a damaged content pack: 1 byte left over after the last field"},
    };
    for (const auto& c : cases) {
        try {
            UnpackContent(c.bytes, "web/content.pack");
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ContentError& e) {
            // A prefix is compared, so a message may go on with more detail. An exception of
            // another type is not caught here and fails the test.
            EXPECT_TRUE(std::string_view(e.what()).starts_with(c.message)) << e.what();
        }
    }
}

}  // namespace
