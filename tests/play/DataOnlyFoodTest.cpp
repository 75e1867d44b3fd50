// A designer's change made in data only: a new food with its own look in food.json and a new last
// level in levels.json, played by the built-in player from a saved game at that level.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

#include "PlayedGame.h"
#include "content/ContentData.h"
#include "engine/core/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/FoodItem.h"
#include "game/world/Game.h"
#include "play/LevelReport.h"

namespace {

using namespace chowline;

std::string Shipped(const char* name) {
    std::ifstream in(content::ContentData::DefaultDir() / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// `text` with its last occurrence of `before` replaced by `after`.
std::string ReplacedLast(std::string text, const std::string& before, const std::string& after) {
    const auto at = text.rfind(before);
    EXPECT_NE(at, std::string::npos) << before;
    return at == std::string::npos ? text : text.replace(at, before.size(), after);
}

constexpr const char* Pear = R"(,
    { "name": "Pear", "weight": 6, "destroyTimer": 0.3, "size": 0.5, "color": [0.75, 0.85, 0.2],
      "look": [
        { "name": "Bottom", "shape": "sphere", "size": [1, 0.8, 1], "at": [0, -0.15, 0] },
        { "name": "Top", "shape": "sphere", "size": [0.6, 0.7, 0.6], "at": [0, 0.3, 0], "tint": 0.95 },
        { "name": "Stalk", "at": [0, 0.65, 0], "turn": [0, 0, -15], "scale": 0.5, "parts": [
          { "name": "Stem", "shape": "cylinder", "size": [0.1, 0.5, 0.1], "color": [0.4, 0.25, 0.1] } ] }
      ] }
  ],
  "bad": [)";

TEST(DataOnlyFoodTest, ANewFoodWithItsLookAndANewLevelArePlayedWithoutAnyCode) {
    TempDir content;
    std::ofstream(content.path() / "scene.json") << Shipped("scene.json");
    std::ofstream(content.path() / "food.json")
        << ReplacedLast(Shipped("food.json"), "\n  ],\n  \"bad\": [", Pear);
    const std::string level = R"(,
  { "_targetWeight": 60, "_progressStages": 4, "_movementSpeed": 4.0, "_foodSpawnTimerSteps": [0.5, 0.8] }
])";
    std::ofstream(content.path() / "levels.json") << ReplacedLast(Shipped("levels.json"), "\n]", level);

    const auto data = content::ContentData::Load(content.path());
    ASSERT_EQ(data.levels.size(), 11u);
    ASSERT_EQ(data.good.back().name, "Pear");
    EXPECT_TRUE(data.warnings.empty()) << data.warnings.front();

    play::RunOptions options;
    options.autoplay = true;
    options.levels = 1;
    options.contentDir = content.path();
    std::vector<play::LevelStats> finished;
    options.onLevel = [&](const play::LevelStats& s) { finished.push_back(s); };
    played::PlayedGame game(options, "", [](const std::filesystem::path& dir) {
        engine::Prefs(dir / "prefs.json").SetInt(Game::CurrentLevelKey, 10);
    });

    // Each frame, the pears the head ate, each drawn with the look from the data: its three parts,
    // the stem at the food's size times the scale of its group.
    int pearsEaten = 0;
    std::vector<const FoodItem*> counted;
    const bool done = game.RunUntil(
        [&] {
            auto* bites = engine::Engine::Get().scene().FindObjectOfType<play::BiteCounter>();
            if (!bites) return !finished.empty();
            for (const auto& item : bites->eaten) {
                if (!item || item->gameObject().name() != "Pear") continue;
                if (std::find(counted.begin(), counted.end(), item.Get()) != counted.end()) continue;
                counted.push_back(item.Get());
                ++pearsEaten;
                const auto parts = item->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
                EXPECT_EQ(parts.size(), 3u);
                for (const auto* part : parts) {
                    if (part->mesh().kind == engine::MeshKind::Cylinder) {
                        EXPECT_EQ(part->mesh().size, glm::vec3(0.1f, 0.5f, 0.1f) * (0.5f * 0.5f));
                    }
                }
            }
            return !finished.empty();
        },
        60 * 600);
    ASSERT_TRUE(done) << "the new level did not finish";
    EXPECT_EQ(finished[0].level, 11);
    EXPECT_GE(finished[0].weight, 60);
    EXPECT_GE(pearsEaten, 2) << "the new food was hardly played";
}

}  // namespace
