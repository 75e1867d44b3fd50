// A level authored at the top of the 32-bit range, through the real game: the bites add up to the
// target and end the level instead of wrapping the weight around to nothing.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>

#include "PlayedGame.h"
#include "content/ContentData.h"
#include "game/states/MultiplierState.h"
#include "game/states/PlayState.h"

namespace {

using namespace played;
using namespace chowline;

constexpr int Top = std::numeric_limits<int>::max();

void WriteJson(const std::filesystem::path& file, const nlohmann::json& value) {
    std::ofstream(file) << value.dump(2);
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    return nlohmann::json::parse(std::ifstream(file));
}

// The shipped content with one level whose target is the largest weight, heavy food only, and
// every item spawned straight over the resting head, one a frame.
std::filesystem::path HeavyContent(const TempDir& dir) {
    const std::filesystem::path out = dir.path() / "content";
    std::filesystem::copy(content::ContentData::DefaultDir(), out, std::filesystem::copy_options::recursive);
    WriteJson(out / "levels.json", nlohmann::json::array({{{"_targetWeight", Top},
                                                           {"_progressStages", 5},
                                                           {"_movementSpeed", 6.0},
                                                           {"_foodSpawnTimerSteps", {0.01, 0.01}}}}));
    nlohmann::json food = ReadJson(out / "food.json");
    for (auto& item : food["good"]) item["weight"] = 1000000;
    WriteJson(out / "food.json", food);
    nlohmann::json scene = ReadJson(out / "scene.json");
    scene["spawnPoints"] = {{0, 2.25, 33}, {0, 2.25, 33}};
    WriteJson(out / "scene.json", scene);
    return out;
}

TEST(WeightRangeTest, BitesReachATargetAtTheTopOfTheRangeAndEndTheLevel) {
    TempDir content;
    play::RunOptions options;
    options.contentDir = HeavyContent(content);
    PlayedGame game(options);
    ASSERT_TRUE(game.RunUntil([&] { return game.Is<PlayState>() && game.content().head().Started(); }));

    // 2148 bites of 1000000 kg, the last one cut to what the target has left.
    int last = 0;
    bool wentDown = false;
    const bool ended = game.RunUntil(
        [&] {
            const int weight = game.content().head().Weight();
            wentDown = weight < last;
            last = weight;
            return game.Is<MultiplierState>() || wentDown;
        },
        60 * 120);
    ASSERT_FALSE(wentDown) << "the weight fell to " << last << " at frame " << game.frame();
    ASSERT_TRUE(ended) << "the level never ended; the weight stood at " << last;
    EXPECT_EQ(game.content().head().Weight(), Top);
}

}  // namespace
