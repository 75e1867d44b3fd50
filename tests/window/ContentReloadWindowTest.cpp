// Tuning in the window: a level's speed edited while the game runs is played at once (the watched
// folder, or F5), and a content error shows on screen while the game plays on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>

#include "GameInWindow.h"
#include "content/GameContent.h"
#include "game/states/PlayState.h"
#include "game/world/FoodItem.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"
#include "play/GameRun.h"
#include "play/ReloadNotice.h"
#include "support/TempDir.h"

namespace window_test {
namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void SetFirstLevelSpeed(const fs::path& levelsFile, double speed) {
    auto levels = nlohmann::json::parse(Read(levelsFile));
    levels[0]["_movementSpeed"] = speed;
    std::ofstream(levelsFile, std::ios::trunc) << levels.dump(2);
}

void PushKey(SDL_Scancode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.scancode = key;
    e.key.state = SDL_PRESSED;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Units a second the food rides the belt, over one frame, on an item between its spawn point and
// the belt's end.
float FoodSpeed(GameInWindow& game) {
    std::vector<chowline::FoodItem*> items;
    EXPECT_TRUE(game.StepUntil(
        [&] {
            if (!game.IsCurrent<chowline::PlayState>()) return false;
            game.content().game().Spawner().CopyItems(items);
            std::erase_if(items, [](chowline::FoodItem* i) {
                const float z = i->transform().position().z;
                return z > 32.f || z < 5.f;
            });
            return !items.empty();
        },
        30.f));
    if (items.empty()) return 0.f;
    engine::Ref<chowline::FoodItem> item(items.front());
    const float z = item->transform().position().z, t = game.time();
    game.Step();
    return item ? std::abs(item->transform().position().z - z) / (game.time() - t) : 0.f;
}

// The folder's watch looks on the wall clock, while frames that draw nothing run far faster than
// real time (minutes of game time can pass in a second): wait for it in real time.
bool StepUntilInRealTime(GameInWindow& game, const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < end) {
        game.Step();
        if (done()) return true;
    }
    return false;
}

bool Reddish(glm::u8vec4 p) {
    return p.r > 120 && p.g < 60 && p.b < 70;
}

TEST(ContentReloadWindowTest, AnEditedSpeedIsPlayedAtOnceAndAContentErrorShowsWhileTheGamePlaysOn) {
    TempDir content;
    for (const auto& f : fs::directory_iterator(fs::path(CHOWLINE_SOURCE_DIR) / "content" / "data"))
        fs::copy_file(f.path(), content.path() / f.path().filename());
    const fs::path levels = content.path() / "levels.json";
    // Nobody steers: the first level goes on for as long as the test needs it.
    GameInWindow game({.autoplay = false, .content = content.path(), .reload = true});
    EXPECT_NEAR(FoodSpeed(game), 4.f, 0.01f);

    // The folder is watched: saving the file is enough.
    SetFirstLevelSpeed(levels, 8.0);
    auto notice = [&] { return game.run().notice() ? game.run().notice()->Shown() : std::string(); };
    ASSERT_TRUE(
        StepUntilInRealTime(game, [&] { return notice() == chowline::play::ReloadNotice::ReloadedText; }));
    EXPECT_NEAR(FoodSpeed(game), 8.f, 0.01f);

    // A broken file: its name, line and fault on screen, over a game that goes on at the last speed.
    const std::string good = Read(levels);
    std::ofstream(levels, std::ios::trunc)
        << "[\n  { \"_targetWeight\": 40,\n    \"_movementSpeed\": 4.0 x }\n]\n";
    ASSERT_TRUE(StepUntilInRealTime(game, [&] { return game.run().notice()->ShowsError(); }));
    EXPECT_NE(notice().find("levels.json"), std::string::npos) << notice();
    EXPECT_NE(notice().find("line 3"), std::string::npos) << notice();
    game.StepFor(1.f);
    EXPECT_TRUE(Reddish(game.frame().At(270, game.frame().height - 245)))
        << "the notice's plate, under the top of the screen";
    EXPECT_TRUE(game.IsCurrent<chowline::PlayState>());
    EXPECT_NEAR(FoodSpeed(game), 8.f, 0.01f);

    // Put right with another speed, and F5 at once: reloaded in the next frame, before the folder
    // has settled.
    std::ofstream(levels, std::ios::trunc) << good;
    SetFirstLevelSpeed(levels, 5.0);
    PushKey(SDL_SCANCODE_F5);
    game.Step();
    EXPECT_EQ(notice(), chowline::play::ReloadNotice::ReloadedText);
    EXPECT_FALSE(Reddish(game.Step().At(270, game.frame().height - 245)));
    EXPECT_NEAR(FoodSpeed(game), 5.f, 0.01f);
}

}  // namespace
}  // namespace window_test
