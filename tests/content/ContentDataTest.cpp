#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "content/ContentData.h"
#include "support/TempDir.h"

using namespace chowline::content;

namespace {

TEST(ContentDataTest, TheAuthoredFilesLoadAndUseEverySwitch) {
    ContentData data = ContentData::Load(ContentData::DefaultDir());
    ASSERT_GE(data.levels.size(), 10u);
    EXPECT_FALSE(data.levels.front().IsBadFoodActive());  // the first level is gentle
    bool bad = false, sideways = false, complicated = false;
    for (const auto& l : data.levels) {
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

TEST(ContentDataTest, BadFilesNameTheFileTheFieldAndTheValue) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"food.json", R"({"good": [], "bad": [{"name": "x"}]})", "field \"good\": must hold at least one food"},
        {"food.json", R"({"good": [{"name": "a", "weight": -1}], "bad": [{"name": "x"}]})",
         "field \"good[0].weight\": -1 is outside 0 to 1000000"},
        {"food.json", R"({"good": [{"name": "a", "shape": "star"}], "bad": [{"name": "x"}]})",
         "\"star\" is not one of sphere, box, cylinder, cone"},
        {"food.json", R"({"good": [{"name": "a", "wieght": 3}], "bad": [{"name": "x"}]})",
         "field \"good[0].wieght\": unknown field"},
        {"food.json", "[1]", "the top level must be a JSON object"},
        {"food.json", R"({"good": [{"name": "a", "colliderRadius": 0}], "bad": [{"name": "x"}]})",
         "field \"good[0].colliderRadius\": 0 is outside 0.01 to 3"},
        {"scene.json", R"({"camera": {}})", "field \"camera.menu\": is missing"},
        {"scene.json",
         R"({"camera": {"menu": {}, "stage": {}, "head": {}}, "belt": {}, "spawnPoints": [[0,0,0],[1,0,0]],
             "head": {"mouth": {"size": [0.2, -1, 1]}}})",
         "field \"head.mouth.size\": [0.2,-1,1] is outside 0.01 to 10"},
        {"scene.json", "{", "not valid JSON"},
    };
    for (const auto& c : cases) {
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
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ContentError& e) {
            std::string msg = e.what();
            EXPECT_NE(msg.find(c.file), std::string::npos) << msg;
            EXPECT_NE(msg.find(c.expected), std::string::npos) << msg;
        }
    }
}

TEST(ContentDataTest, SceneLinksMustBeOpenable) {
    std::string scene = R"({"camera": {"menu": {}, "stage": {}, "head": {}}, "belt": {}, "spawnPoints": [[0,0,0],[1,0,0]],
        "head": {}, "links": {"contactUs": "file:///etc/passwd", "privacyPolicy": "https://a.example",
        "termsOfUse": "https://a.example"}})";
    try {
        ParseSceneFile(scene, "scene.json");
        ADD_FAILURE() << "accepted a file link";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("links.contactUs"), std::string::npos) << e.what();
    }
}

}  // namespace
