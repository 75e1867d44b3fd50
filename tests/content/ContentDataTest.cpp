/*
 * Checks ContentData::Load on the shipped files and on small broken or extreme variants. The
 * variants are written to a temporary folder beside copies of the shipped files, so only the
 * replaced file can cause the result. Errors must arrive as ContentError and name the file, field
 * and value, whereas a level that is merely out of reach must load and leave a warning. Much of
 * the message wording is compared literally, so rewording a message in the loader means changing
 * the tables here.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/ContentData.h"
#include "support/TempDir.h"

using namespace chowline::content;

namespace {

// The sizes are lower bounds, so content can be added without touching the test. The ASSERT comes
// first because front() on an empty list is undefined.
TEST(ContentDataTest, TheAuthoredFilesLoadAndUseEverySwitch) {
    ContentData data = ContentData::Load(ContentData::DefaultDir());
    ASSERT_GE(data.levels.size(), 10u);
    EXPECT_FALSE(data.levels.front().IsBadFoodActive());  // the first level is gentle
    bool bad = false, sideways = false, complicated = false;
    for (const auto& l : data.levels) {
        // The flags gather over the levels: each feature has to appear in at least one of them,
        // not in all.
        bad |= l.IsBadFoodActive();
        sideways |= l.GoodFoodHorizontalMovement() || l.BadFoodHorizontalMovement();
        complicated |= l.IsComplicated();
    }
    EXPECT_TRUE(bad && sideways && complicated);
    EXPECT_GE(data.good.size(), 2u);
    EXPECT_GE(data.bad.size(), 1u);
    EXPECT_GE(data.scene.spawnPoints.size(), 2u);
    EXPECT_EQ(data.fingerprint.size(), 16u);
}

// Some texts are wrong in more than one way. The timings case has no camera either, yet must be
// reported for its timings, so the table also fixes which problem the loader names first.
TEST(ContentDataTest, BadFilesNameTheFileTheFieldAndTheValue) {
    struct Case {
        // Chooses which of the two files gets `text`; the other one is copied from the shipped
        // content.
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"food.json", R"({"good": [], "bad": [{"name": "x"}]})",
         "food.json: field \"good\" = []: must hold at least 1 a good food"},
        {"food.json", R"({"good": [{"name": "a", "weight": -1}], "bad": [{"name": "x"}]})",
         "food.json: good[0]: field \"weight\" = -1: must be a whole number from 0 to 1000000"},
        {"food.json", R"({"good": [{"name": "a", "shape": "star"}], "bad": [{"name": "x"}]})",
         "good[0]: field \"shape\" = \"star\": must be one of sphere, box, cylinder, cone"},
        {"food.json", R"({"good": [{"name": "a", "wieght": 3}], "bad": [{"name": "x"}]})",
         "good[0]: field \"wieght\" = 3: unknown field"},
        {"food.json", R"({"good": [{"name": "a", "affectTime": 3}], "bad": [{"name": "x"}]})",
         "good[0]: field \"affectTime\" = 3: unknown field"},
        {"food.json", R"({"good": [{"name": "a"}, {"name": "a"}], "bad": [{"name": "x"}]})",
         "good[1]: field \"name\" = \"a\": another food of the list has this name"},
        {"food.json", R"({"good": [{"weight": 2}], "bad": [{"name": "x"}]})",
         "good[0]: field \"name\" is missing"},
        {"food.json", "[1]", "food.json: the top level must be a JSON object, found array [1]"},
        {"food.json", R"({"good": [7], "bad": [{"name": "x"}]})",
         "food.json: good[0]: a good food must be a JSON object, found number 7"},
        {"food.json", R"({"good": [{"name": "a", "colliderRadius": 0}], "bad": [{"name": "x"}]})",
         "good[0]: field \"colliderRadius\" = 0: must be from 0.01 to 3"},
        {"food.json", R"({"good": [{"name": "a", "color": [1, 0.5]}], "bad": [{"name": "x"}]})",
         "good[0]: field \"color\" = [1,0.5]: must be three numbers [x, y, z]"},
        {"scene.json", R"({"camera": {}})", "scene.json: camera: field \"menu\" is missing"},
        {"scene.json",
         R"({"camera": {"menu": {}, "stage": {}, "head": {}}, "belt": {}, "spawnPoints": [[0,0,0],[1,0,0]],
             "head": {"mouth": {"size": [0.2, -1, 1]}}})",
         "scene.json: head.mouth: field \"size\" = [0.2,-1,1]: must hold three numbers from 0.01 to 10"},
        {"scene.json", R"({"camera": {"menu": {"FieldOfView": "wide"}, "stage": {}, "head": {}}})",
         "scene.json: camera.menu: field \"FieldOfView\" = \"wide\": must be a finite number"},
        {"scene.json", R"({"timings": {"multiplierTargetCPS": 0.5}})",
         "scene.json: timings: field \"multiplierTargetCPS\" = 0.5: must be a whole number from 1 to 100000"},
        {"scene.json", R"({"settings": {"_isMusicOn": 1}})",
         "scene.json: settings: field \"_isMusicOn\" = 1: must be true or false"},
        {"scene.json", R"({"spawnPoints": [[0, 0, 0]]})",
         "scene.json: field \"spawnPoints\" = [[0,0,0]]: must list at least 2 points"},
        {"scene.json", "{", "scene.json: line 1, column 2: not valid JSON"},
    };
    for (const auto& c : cases) {
        // A fresh folder for each case, so no file of the previous one is left to be loaded.
        TempDir dir;
        std::ifstream src(ContentData::DefaultDir() / "levels.json");
        std::ofstream(dir.path() / "levels.json") << src.rdbuf();
        for (const char* name : {"food.json", "scene.json"}) {
            std::ifstream in(ContentData::DefaultDir() / name);
            std::ofstream out(dir.path() / name);
            if (std::string(name) == c.file)
                out << c.text;
            else
                out << in.rdbuf();
        }
        try {
            ContentData::Load(dir.path());
            // Reached only when Load returns normally. An exception of another type is not caught
            // below and fails the test through GoogleTest.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            std::string msg = e.what();
            // Position 0 means the message must begin with the full path and a colon, while the
            // expected text may stand anywhere after it.
            EXPECT_EQ(msg.find((dir.path() / c.file).string() + ":"), 0u) << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        }
    }
}

// The expected numbers follow from the level: 1000000000 kg in items of 12 kg is 83333333.3,
// rounded up to 83333334, and that many seconds is about 2.64 years. Likewise 1000000 s divided by
// 86400 s a day gives 11.6 days.
TEST(ContentDataTest, PracticallyEndlessLevelsLoadWithOneLineThatSaysWhy) {
    struct Case {
        const char* level;
        const char* warning;  // empty: none
    } cases[] = {
        {R"({"_targetWeight": 40, "_progressStages": 4})", ""},
        {R"({"_targetWeight": 1000000000})",
         "level 1: field \"_targetWeight\" = 1000000000: 83333334 items of 12 kg needed, one every 1 s at "
         "the "
         "fastest: 2.64 years of play even if every good item is caught; the level loads, but it is "
         "practically "
         "endless"},
        {R"({"_movementSpeed": 1e30})",
         "level 1: field \"_movementSpeed\" = 1e+30: at this speed every item flies over the head's mouth"},
        {R"({"_movementSpeed": 5, "_isComplicated": true, "_targetWeight": 2000, "_progressStages": 10})",
         "level 1: field \"_movementSpeed\" = 5: from stage 36 (360 kg) on, the sped-up food (23) flies "
         "over"},
        {R"({"_foodSpawnTimerSteps": [1e6, 2e6]})",
         "level 1: field \"_foodSpawnTimerSteps\" = [1000000,2000000]: one item every 11.6 days at the "
         "fastest"},
    };
    for (const auto& c : cases) {
        // Adds the level's text to failures in this pass, which would otherwise not show the case
        // they belong to.
        SCOPED_TRACE(c.level);
        TempDir dir;
        for (const char* name : {"food.json", "scene.json"}) {
            std::ifstream in(ContentData::DefaultDir() / name);
            std::ofstream(dir.path() / name) << in.rdbuf();
        }
        // Levels are counted from 0 in the warnings. The empty object is level 0 with default
        // values and must raise no warning, so the level under test is the "level 1" of the
        // expected texts.
        std::ofstream(dir.path() / "levels.json") << "[{}, " << c.level << "]";
        const ContentData data = ContentData::Load(dir.path());
        ASSERT_EQ(data.levels.size(), 2u);
        if (std::string(c.warning).empty()) {
            // The streamed message is evaluated only when the check fails, that is when there is a
            // warning, so front() is not called on an empty list.
            EXPECT_TRUE(data.warnings.empty()) << data.warnings.front();
            continue;
        }
        // Exactly one is required: a second warning for the same level, or one for the default
        // level, fails the case. Being an ASSERT, it also guards the index below.
        ASSERT_EQ(data.warnings.size(), 1u);
        EXPECT_NE(data.warnings[0].find((dir.path() / "levels.json").string() + ": " + c.warning),
                  std::string::npos)
            << data.warnings[0];
    }
    // The shipped levels are all within reach.
    EXPECT_TRUE(ContentData::Load(ContentData::DefaultDir()).warnings.empty());
}

// The rest of the scene is filled in and the other two links use https, so the file link is what
// must be refused. ParseSceneFile takes the text directly, so no folder is needed.
TEST(ContentDataTest, SceneLinksMustBeOpenable) {
    std::string scene =
        R"({"camera": {"menu": {}, "stage": {}, "head": {}}, "belt": {}, "spawnPoints": [[0,0,0],[1,0,0]],
        "head": {}, "links": {"contactUs": "file:///etc/passwd", "privacyPolicy": "https://a.example",
        "termsOfUse": "https://a.example"}})";
    try {
        ParseSceneFile(scene, "scene.json");
        ADD_FAILURE() << "accepted a file link";
    } catch (const ContentError& e) {
        // The message has to name the links section, the field and the refused value, as for other
        // bad fields.
        EXPECT_NE(std::string(e.what()).find(
                      "links: field \"contactUs\" = \"file:///etc/passwd\": cannot be opened"),
                  std::string::npos)
            << e.what();
    }
}

}  // namespace
