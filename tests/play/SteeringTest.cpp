// The authored belt and mouth make steering matter: with no input at all the head catches no food
// that rolls straight and no level finishes by itself, while a head held under a lane catches that
// lane's food and only that lane's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "content/ContentData.h"
#include "content/GameContent.h"
#include "engine/core/Prefs.h"
#include "engine/physics/Collider.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/head/HeadView.h"
#include "game/world/FoodItem.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"
#include "game/world/MouthCollider.h"
#include "play/GameRun.h"
#include "support/TempDir.h"

namespace {

using namespace chowline;

// Sits on the mouth beside its trigger and records every food item the mouth touches.
class MouthWatch : public engine::Component {
public:
    std::vector<const FoodItem*> touched;
    void OnTriggerEnter(engine::Collider& other) override {
        if (auto* food = other.GetComponent<FoodItem>()) touched.push_back(food);
    }
};

struct MouthRun {
    std::vector<float> eatenLanes;  // the spawn x of every item the mouth touched
    std::vector<bool> eatenSideways;
    std::vector<float> spawnedLanes;
    std::vector<float> missedLanes;  // items that fell below the mouth untouched
    int levelsFinished = 0;
};

// Plays `seconds` of game time from the start of level `levelIndex` (0-based) in a fresh data
// folder with no input; `headX`, when given, holds the head there every frame.
MouthRun Watch(int levelIndex, float seconds, std::optional<float> headX = std::nullopt,
               std::uint64_t seed = 7) {
    TempDir dir;
    engine::Prefs(dir.path() / "prefs.json").SetInt(Game::CurrentLevelKey, levelIndex);
    engine::HeadlessPlatform platform(dir.path());
    play::RunOptions options;
    options.seed = seed;
    options.frames = static_cast<long>(seconds * 60.f);
    MouthRun out;
    options.onLevel = [&](const play::LevelStats&) { ++out.levelsFinished; };
    play::GameRun run(platform, options);
    content::GameContent& content = run.content();
    // What is known of the items on the field, held by handle: an item freed and followed by another
    // at its address is never taken for that one. An entry goes when its item leaves the spawner's list.
    struct Seen {
        engine::Ref<FoodItem> item;
        float lane = 0.f;
        bool sideways = false, counted = false;
    };
    std::vector<Seen> field;
    auto find = [&](const FoodItem* item) {
        return std::find_if(field.begin(), field.end(), [&](const Seen& s) { return s.item == item; });
    };
    engine::GameObject& mouth = content.head().collider()->gameObject();
    auto& watch = mouth.AddComponent<MouthWatch>();
    std::vector<FoodItem*> items;
    while (run.Step()) {
        if (headX) {
            engine::Transform& t = content.head().transform();
            glm::vec3 p = t.position();
            t.SetPosition({*headX, p.y, p.z});
        }
        // Touches happened this frame, before the spawner let go of the eaten items.
        for (const FoodItem* food : watch.touched) {
            auto it = find(food);
            if (it == field.end() || it->counted) continue;
            it->counted = true;
            out.eatenLanes.push_back(it->lane);
            out.eatenSideways.push_back(it->sideways);
        }
        watch.touched.clear();
        content.game().Spawner().CopyItems(items);
        std::erase_if(field, [&](const Seen& entry) {
            return std::find(items.begin(), items.end(), entry.item.Get()) == items.end();
        });
        const float mouthY = mouth.transform().position().y;
        for (FoodItem* item : items) {
            const glm::vec3 p = item->transform().position();
            auto it = find(item);
            if (it == field.end()) {
                it = field.insert(field.end(), Seen{engine::Ref<FoodItem>(item), p.x});
                out.spawnedLanes.push_back(p.x);
            }
            Seen& seen = *it;
            if (item->MoveableHorizontal()) seen.sideways = true;
            if (p.y < mouthY - 1.5f && !seen.counted) {
                seen.counted = true;
                out.missedLanes.push_back(seen.lane);
            }
        }
    }
    return out;
}

}  // namespace

TEST(SteeringTest, AHeadLeftAloneCatchesNoStraightRollingFoodAndFinishesNoLevel) {
    const auto data = content::ContentData::Load(content::ContentData::DefaultDir());
    for (int level = 0; level < static_cast<int>(data.levels.size()); ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        // Longer than the built-in player needs for any level.
        MouthRun run = Watch(level, 90.f);
        EXPECT_GT(run.spawnedLanes.size(), 40u);
        EXPECT_EQ(run.levelsFinished, 0);
        for (size_t i = 0; i < run.eatenLanes.size(); ++i)
            EXPECT_TRUE(run.eatenSideways[i])
                << "a straight item from lane x " << run.eatenLanes[i] << " reached the still head";
    }
}

TEST(SteeringTest, TheLanesFillTheReachAndAHeadUnderALaneCatchesThatLaneOnly) {
    const auto data = content::ContentData::Load(content::ContentData::DefaultDir());
    std::vector<float> lanes;
    for (const auto& p : data.scene.spawnPoints) lanes.push_back(p.x);
    std::sort(lanes.begin(), lanes.end());
    // No lane in the middle, where the head starts; the outer lanes near the ends of the reach.
    for (float x : lanes) EXPECT_GT(std::abs(x), 0.2f) << x;
    EXPECT_LE(lanes.front(), -0.7f);
    EXPECT_GE(lanes.back(), 0.7f);
    for (size_t i = 1; i < lanes.size(); ++i) EXPECT_LE(lanes[i] - lanes[i - 1], 0.6f);

    // Level 3: good and poisoned food, none sideways; the poison's countdown does not stop catches.
    for (float lane : lanes) {
        SCOPED_TRACE("head under lane x " + std::to_string(lane));
        MouthRun run = Watch(2, 40.f, lane);
        ASSERT_GE(run.eatenLanes.size(), 3u);
        for (float x : run.eatenLanes) EXPECT_NEAR(x, lane, 1e-3f) << "caught food from another lane";
        for (float x : run.missedLanes) EXPECT_GT(std::abs(x - lane), 1e-3f) << "let food of its lane fall";
        EXPECT_GT(run.missedLanes.size(), run.eatenLanes.size());
    }
}

TEST(SteeringTest, LevelOnesFirstItemsArriveOffCentre) {
    for (std::uint64_t seed = 1; seed <= 8; ++seed) {
        MouthRun run = Watch(0, 8.f, std::nullopt, seed);
        ASSERT_GE(run.spawnedLanes.size(), 3u);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_GT(std::abs(run.spawnedLanes[i]), 0.2f) << "seed " << seed << ": " << run.spawnedLanes[i];
    }
}
