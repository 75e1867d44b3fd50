// Reloading the content while the game runs (F5 in a window run): the edited content is played from
// the start of the level being played; a content error is shown and the game plays on as it was.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

#include "PlayedGame.h"
#include "engine/core/Prefs.h"
#include "game/states/PlayState.h"
#include "game/world/FoodItem.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"
#include "play/ReloadNotice.h"

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::trunc) << text;
}

// A copy of the shipped content that the test may edit.
struct ContentCopy {
    TempDir dir;
    ContentCopy() {
        for (const auto& f : fs::directory_iterator(fs::path(CHOWLINE_SOURCE_DIR) / "content" / "data"))
            fs::copy_file(f.path(), dir.path() / f.path().filename());
    }
    fs::path operator/(const char* name) const { return dir.path() / name; }
    void SetSpeed(int level, double speed) const {
        auto levels = nlohmann::json::parse(Read(*this / "levels.json"));
        levels[level]["_movementSpeed"] = speed;
        Write(*this / "levels.json", levels.dump(2));
    }
};

chowline::play::RunOptions Reloading(const ContentCopy& content) {
    chowline::play::RunOptions options;
    options.autoplay = true;
    options.contentDir = content.dir.path();
    options.reloadKey = true;
    return options;
}

// Level 2 (straight food only) as the saved level.
void OnLevelTwo(const fs::path& data) {
    engine::Prefs(data / "prefs.json").SetInt(chowline::Game::CurrentLevelKey, 1);
}

// Units a second the food rides the belt, measured over one frame of play on an item that has left
// its spawn point and is still on the belt.
float FoodSpeed(played::PlayedGame& game) {
    std::vector<chowline::FoodItem*> items;
    EXPECT_TRUE(game.RunUntil([&] {
        if (!game.Is<chowline::PlayState>()) return false;
        game.content().game().Spawner().CopyItems(items);
        std::erase_if(items, [](chowline::FoodItem* i) {
            const float z = i->transform().position().z;
            return z > 32.f || z < 5.f;
        });
        return !items.empty();
    }));
    if (items.empty()) return 0.f;
    engine::Ref<chowline::FoodItem> item(items.front());
    const float z = item->transform().position().z;
    const float t = game.time();
    game.Frames(1);
    if (!item) return 0.f;
    return std::abs(item->transform().position().z - z) / (game.time() - t);
}

TEST(ContentReloadTest, F5PlaysTheEditedLevelFromItsStartWithoutANewSession) {
    ContentCopy content;
    played::PlayedGame game(Reloading(content), "", OnLevelTwo);
    EXPECT_NEAR(FoodSpeed(game), 4.5f, 0.01f);
    game.Frames(120);
    const int sessions = engine::Engine::Get().prefs().GetInt("session_count", 0);
    ASSERT_EQ(sessions, 1);

    content.SetSpeed(1, 9.0);
    game.Key(engine::Key::F5);
    game.Frames(1);
    EXPECT_EQ(game.content().data().levels[1].MovementSpeed(), 9.f);
    EXPECT_EQ(game.content().game().CurrentLevel(), 1);
    EXPECT_FALSE(game.Is<chowline::PlayState>());  // the level starts again: its startup first
    ASSERT_NE(game.run().notice(), nullptr);
    EXPECT_EQ(game.run().notice()->Shown(), chowline::play::ReloadNotice::ReloadedText);
    EXPECT_NEAR(FoodSpeed(game), 9.f, 0.01f);
    EXPECT_EQ(engine::Engine::Get().prefs().GetInt("session_count", 0), sessions);
    // The level is played to its end on the new content.
    ASSERT_TRUE(game.RunUntil([&] { return game.content().game().CurrentLevel() == 2; }, 60 * 200));
}

TEST(ContentReloadTest, AContentErrorIsShownWithItsPlaceAndTheGamePlaysOnWithTheLastGoodContent) {
    struct Case {
        const char* file;
        std::string text;
        std::vector<std::string> says;
    };
    const std::vector<Case> cases{
        {"levels.json",
         "[\n  { \"_targetWeight\": 40,\n    \"_movementSpeed\": 4.0 x }\n]\n",
         {"levels.json", "line 3"}},
        {"levels.json", R"([{"_movementSpeed": "fast"}])", {"levels.json", "_movementSpeed", "\"fast\""}},
        {"food.json", "{", {"food.json"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + (": " + c.text));
        ContentCopy content;
        played::PlayedGame game(Reloading(content), "", OnLevelTwo);
        EXPECT_NEAR(FoodSpeed(game), 4.5f, 0.01f);
        const std::string good = Read(content / c.file);
        Write(content / c.file, c.text);
        const float before = game.time();
        game.Key(engine::Key::F5);
        game.Frames(1);
        const chowline::play::ReloadNotice* notice = game.run().notice();
        ASSERT_NE(notice, nullptr);
        EXPECT_TRUE(notice->ShowsError());
        for (const auto& word : c.says)
            EXPECT_NE(notice->Shown().find(word), std::string::npos) << notice->Shown();
        // The folder is left out: the file's name is what is looked for.
        EXPECT_EQ(notice->Shown().find(content.dir.path().string()), std::string::npos) << notice->Shown();
        // Nothing restarted: the same level plays on, food at its old speed, the error still up.
        EXPECT_TRUE(game.Is<chowline::PlayState>());
        EXPECT_NEAR(FoodSpeed(game), 4.5f, 0.01f);
        game.Frames(600);
        EXPECT_GT(game.time(), before + 10.f);
        EXPECT_TRUE(notice->ShowsError());

        // Put right, the next F5 reloads and the error goes.
        Write(content / c.file, good);
        content.SetSpeed(1, 6.0);
        game.Key(engine::Key::F5);
        game.Frames(1);
        ASSERT_NE(game.run().notice(), nullptr);
        EXPECT_FALSE(game.run().notice()->ShowsError());
        EXPECT_NEAR(FoodSpeed(game), 6.f, 0.01f);
    }
}

TEST(ContentReloadTest, LevelsFinishedBeforeAReloadCountTowardsTheRunsLevelLimit) {
    ContentCopy content;
    auto options = Reloading(content);
    options.levels = 2;
    played::PlayedGame game(options);
    ASSERT_TRUE(game.RunUntil([&] { return game.content().game().CurrentLevel() == 1; }));
    game.Key(engine::Key::F5);
    game.Frames(1);
    ASSERT_EQ(game.run().notice()->Shown(), chowline::play::ReloadNotice::ReloadedText);
    EXPECT_FALSE(game.RunUntil([] { return false; }));   // the run ends by itself ...
    EXPECT_EQ(game.content().game().CurrentLevel(), 2);  // ... after one more level
}

TEST(ContentReloadTest, F5DoesNothingInARunThatDoesNotReload) {
    ContentCopy content;
    auto options = Reloading(content);
    options.reloadKey = false;
    played::PlayedGame game(options, "", OnLevelTwo);
    EXPECT_NEAR(FoodSpeed(game), 4.5f, 0.01f);
    content.SetSpeed(1, 9.0);
    game.Key(engine::Key::F5);
    game.Frames(1);
    EXPECT_TRUE(game.Is<chowline::PlayState>());
    EXPECT_EQ(game.run().notice(), nullptr);
    EXPECT_NEAR(FoodSpeed(game), 4.5f, 0.01f);
}

}  // namespace
