/*
 * Runs the game session on a headless platform, with a real scene, container, head, belt and food,
 * and checks levels, speeds, eaten food and saved progress. A test makes a data folder, builds a
 * World on it and calls Startup; frames of play then make food, and eating an item changes the
 * head's weight, from which the speed-ups follow. SetNextLevel moves the session on and writes the
 * preferences in the folder, so a second World on the same folder acts as the next run. The folder
 * is all that two runs share.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/HapticFeedback.h"
#include "engine/feedback/SoundFeedback.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/head/HeadTestController.h"
#include "game/head/HeadView.h"
#include "game/settings/GameSettings.h"
#include "game/settings/LevelSettings.h"
#include "game/world/ConveyorController.h"
#include "game/world/EdibleFood.h"
#include "game/world/FoodFactory.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"
#include "game/world/PoisonedFood.h"
#include "game/world/SpawnPoints.h"
#include "game/world/ThingsSpawn.h"
#include "support/TempDir.h"

using namespace chowline;
using engine::GameObject;

namespace {

// Five levels, all with a target of 100 in 5 stages (stage = weight / 5). 0: the defaults (speed 2,
// steps 1 to 1.5, good food only, not complicated). 1: as 0 but complicated. 2: faster food, slower
// spawning. 3: poisoned food only. 4, the last: complicated, speed 2.5, steps 0.5 to 1.
const char* kLevels = R"([
  {},
  {"_isComplicated": true},
  {"_movementSpeed": 3, "_foodSpawnTimerSteps": [2.0, 3.0]},
  {"_isBadFoodActive": true, "_goodToBadFoodRatio": [0, 1]},
  {"_isComplicated": true, "_movementSpeed": 2.5, "_foodSpawnTimerSteps": [0.5, 1.0]}
])";

constexpr float kStep = 0.02f;
// Differs from 1, so a speed-up that ignored the animator's own base would show: stage 1 expects
// 1.65 and stage 3 expects 1.95.
constexpr float kAnimatorBase = 1.5f;

// The level world of one run of the game on the data folder `dir`: spawn points, head, belt, food
// templates and the session built by the container, as the composition builds them. `saved` is
// written to the preferences before the session reads them; the session is built before the head
// starts, and the first frame starts everything.
class World {
public:
    using Saved = std::vector<std::pair<const char*, int>>;
    World(const std::filesystem::path& dir, const Saved& saved = {})
        : platform(dir, kStep), engine(platform, 7) {
        for (const auto& [key, value] : saved) engine.prefs().SetInt(key, value);
        // Two active points are the fewest the spawn point set accepts. They lie at x -0.5 and 0.5
        // and are turned to roll food towards -z.
        for (int i = 0; i < 2; ++i) {
            GameObject& p = engine.scene().CreateObject("Point" + std::to_string(i), &points.transform());
            p.transform().SetPosition({-0.5f + static_cast<float>(i), 0.f, 0.f});
            p.transform().SetEulerAngles({0, 180, 0});
            p.AddComponent<ThingsSpawn>();
        }
        animator.SetSpeed(kAnimatorBase);
        head.SetAnimator(animator);
        head.SetGoodFeedback(good, *good->Get<engine::SoundFeedback>(), *good->Get<engine::HapticFeedback>());
        head.SetBadFeedback(bad, *bad->Get<engine::SoundFeedback>(), *bad->Get<engine::HapticFeedback>());
        head.SetMultiplyFeedback(multiply, *multiply->Get<engine::SoundFeedback>());
        conveyor.SetRenderer(beltRenderer);

        container.Bind<LevelSettingsArray>().FromValue(LoadLevelSettingsFromText(kLevels));
        container.Bind<GameSettings>().FromInstance(settings);
        container.Bind<SpawnPoints>().FromInstance(spawnPoints);
        // Good templates come first and bad ones second; the factory tells them apart by this
        // position.
        container.Bind<FoodTemplateArrays>()
            .FromValue({FoodTemplateList{&apple}, FoodTemplateList{&mushroom}})
            .WhenInjectedInto<FoodFactory>();
        container.Bind<FoodFactory>().AsSingle();
        container.Bind<HeadView>().FromInstance(head);
        container.Bind<ConveyorController>().FromInstance(conveyor);
        container.BindInterfacesAndSelfTo<Game>().AsSingle();
        container.InjectScene();
        game = &container.Resolve<Game>();
        // Before the head starts: its progress model keeps the handlers of that moment.
        head.ProgressChanged.Subscribe([this](float, int) { listedWhenWeighed = spawner().Count(); });
        engine.Frame();
    }

    ItemSpawn& spawner() { return game->Spawner(); }

    // One frame of play, as the play state drives it.
    void Play() {
        engine.Frame();
        game->OnSpawn();
        game->OnUpdate();
    }
    // Plays until a new item appears and returns it.
    FoodItem& NextItem() {
        // At 0.02 s a frame the limit is 20 s of play, well over the longest spawn step of 3 s in
        // these levels, so a stalled spawner ends in an exception and not in an endless loop.
        for (int i = 0; i < 1000; ++i) {
            const size_t before = spawner().Count();
            Play();
            if (spawner().Count() > before) return *spawner().Items().back();
        }
        throw std::runtime_error("no food appeared");
    }
    // The head catches the next item, weighing `weight`.
    void Eat(int weight) {
        // The weight is set by hand so that the head's total, and with it the stage, is exact: 5
        // and then 10 give 15, which is stage 15 / 5 = 3.
        FoodItem& item = NextItem();
        item.SetWeight(weight);
        item.Eat();
    }
    // Distance per second an item on the belt covers in one frame of play.
    float FoodSpeed() {
        // Takes the first listed item and waits for one if the belt is empty. One frame of play
        // runs between the two readings: at speed 2 the item covers 0.04, and 0.04 / 0.02 gives 2
        // again.
        FoodItem& item = spawner().Count() > 0 ? *spawner().Items().front() : NextItem();
        const glm::vec3 before = item.transform().position();
        Play();
        return glm::length(item.transform().position() - before) / kStep;
    }

    // Opens the preferences file afresh, so a test sees what has reached the disk and not the
    // values the running engine holds in memory.
    engine::Prefs Stored() const { return engine::Prefs(platform.DataDir() / "prefs.json"); }

    // Members are built in the order they stand here: the engine needs the platform, the templates
    // need their scene, and the feedback bundles hang under the head object. Destruction runs
    // backwards, so the container goes before the objects bound in it.
    engine::HeadlessPlatform platform;
    engine::Engine engine;
    engine::Scene assets{false};
    engine::Prefab apple{"Apple", assets, [](GameObject& root) { root.AddComponent<EdibleFood>(); }};
    engine::Prefab mushroom{"Mushroom", assets, [](GameObject& root) { root.AddComponent<PoisonedFood>(); }};
    GameSettings settings{"", true, true, true};
    GameObject& points = engine.scene().CreateObject("SpawnLoop");
    SpawnPoints& spawnPoints = points.AddComponent<SpawnPoints>();
    GameObject& headObject = engine.scene().CreateObject("Head");
    engine::Animator& animator = headObject.AddComponent<engine::Animator>(test::MakeHeadController());
    engine::FeedbackPlayer* good = Bundle("Good");
    engine::FeedbackPlayer* bad = Bundle("Bad");
    engine::FeedbackPlayer* multiply = Bundle("Multiply");
    HeadView& head = headObject.AddComponent<HeadView>();
    GameObject& belt = engine.scene().CreateObject("Conveyor");
    engine::MeshRenderer& beltRenderer =
        belt.AddComponent<engine::MeshRenderer>(engine::Mesh{}, std::make_shared<engine::Material>("Belt"));
    ConveyorController& conveyor = belt.AddComponent<ConveyorController>();
    engine::di::Container container{engine.scene()};
    Game* game = nullptr;
    size_t listedWhenWeighed = 0;  // live items at the head's last weight change

private:
    // Makes a child of the head with a sound and a haptic feedback on one player. The pointer
    // serves to wire the head and later to read play counts. The function uses headObject, so
    // members initialised by it must be declared after that one.
    engine::FeedbackPlayer* Bundle(const char* name) {
        auto& player =
            engine.scene().CreateObject(name, &headObject.transform()).AddComponent<engine::FeedbackPlayer>();
        player.Add<engine::SoundFeedback>(engine::SoundId::Bite);
        player.Add<engine::HapticFeedback>();
        return &player;
    }
};

// Every part that reads level settings has been given `level`.
void ExpectLevelEverywhere(World& w, int level) {
    EXPECT_EQ(w.game->CurrentLevel(), level);
    EXPECT_EQ(w.spawner().CurrentLevel(), level);
    EXPECT_EQ(w.conveyor.CurrentLevel(), level);
    EXPECT_EQ(w.head.CurrentLevel(), level);
}

TEST(GameLevels, FirstRunPlaysLevelZeroAndANormalAdvanceSavesTheNextIndexForTheNextRun) {
    TempDir dir;
    {
        // Captured before the session is built, so that a message logged while it reads absent
        // preferences would be seen too.
        engine::Log::Capture log;
        World w(dir.path());
        w.game->Startup();
        ExpectLevelEverywhere(w, 0);
        EXPECT_EQ(w.game->FakeLevel(), 0);
        EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().text;

        w.game->SetNextLevel();
        ExpectLevelEverywhere(w, 1);
        EXPECT_EQ(w.game->FakeLevel(), 1);
        EXPECT_EQ(w.Stored().GetInt(Game::CurrentLevelKey, -1), 1);
        EXPECT_EQ(w.Stored().GetInt(Game::FakeLevelKey, 0), 0);
    }
    // The first World is gone at the end of the block above, so this one takes its level from the
    // data folder alone.
    World next(dir.path());
    next.game->Startup();
    ExpectLevelEverywhere(next, 1);
    EXPECT_EQ(next.game->FakeLevel(), 1);
}

TEST(GameLevels, PastTheLastLevelTheIndexStaysAndTheReplayCountGrowsAcrossRuns) {
    TempDir dir;
    {
        // Index 4 is the last of the five levels. FakeLevel is the sum of the two saved values: 4
        // + 0 here, 4 + 1 after the advance and 4 + 2 after the next run's advance.
        World w(dir.path(), {{Game::CurrentLevelKey, 4}, {Game::FakeLevelKey, 0}});
        w.game->Startup();
        EXPECT_EQ(w.game->FakeLevel(), 4);
        w.game->SetNextLevel();
        EXPECT_EQ(w.Stored().GetInt(Game::CurrentLevelKey, -1), 4);
        EXPECT_EQ(w.Stored().GetInt(Game::FakeLevelKey, -1), 1);
        ExpectLevelEverywhere(w, 4);
        EXPECT_EQ(w.game->FakeLevel(), 5);  // the player sees level 6
        // Starting the same level again must not count as another replay.
        w.game->Startup();
        EXPECT_EQ(w.game->FakeLevel(), 5);
    }
    World next(dir.path());
    next.game->Startup();
    ExpectLevelEverywhere(next, 4);
    EXPECT_EQ(next.game->FakeLevel(), 5);
    next.game->SetNextLevel();
    EXPECT_EQ(next.Stored().GetInt(Game::CurrentLevelKey, -1), 4);
    EXPECT_EQ(next.Stored().GetInt(Game::FakeLevelKey, -1), 2);
    EXPECT_EQ(next.game->FakeLevel(), 6);
}

// Stage 1 (weight 5), then stage 3 (weight 15), then the level's end and the next level's start.
TEST(GameStages, SpeedUpsApplyOnlyInComplicatedLevelsFromTheBaseAndTheNextStartRestoresTheBase) {
    // Expected values, worked from the level's base: in a complicated level, each stage adds a
    // tenth of the base to the speeds and takes a tenth off the steps. Level 1 at stage 3 has food
    // speed 2 * 1.3 = 2.6 and steps 1 * 0.7 and 1.5 * 0.7. Building on the stage 1 result instead
    // would give 2.2 * 1.3 = 2.86.
    struct Look {
        float food;
        glm::vec2 steps;
        float animator;
        float belt;
    };
    struct Case {
        int level;
        Look stage1, stage3, next;
    };
    // Level 0 is not complicated, so its values stay put at both stages. The last column belongs
    // to the level that follows: in the row of level 1 it holds the base of level 2, with speed 3
    // and steps 2 to 3.
    const Case cases[] = {
        {0, {2.f, {1.f, 1.5f}, 1.5f, 2.f}, {2.f, {1.f, 1.5f}, 1.5f, 2.f}, {2.f, {1.f, 1.5f}, 1.5f, 2.f}},
        {1,
         {2.2f, {0.9f, 1.35f}, 1.65f, 2.2f},
         {2.6f, {0.7f, 1.05f}, 1.95f, 2.6f},
         {3.f, {2.f, 3.f}, 1.5f, 3.f}},
        // The last level is played again: the same record, back at its base.
        {4,
         {2.75f, {0.45f, 0.9f}, 1.65f, 2.75f},
         {3.25f, {0.35f, 0.7f}, 1.95f, 3.25f},
         {2.5f, {0.5f, 1.f}, 1.5f, 2.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        TempDir dir;
        World w(dir.path(), {{Game::CurrentLevelKey, c.level}});
        w.game->Startup();
        auto expect = [&w](const Look& look, const char* when) {
            SCOPED_TRACE(when);
            // The wider tolerance is for the division by 0.02, which enlarges the rounding error
            // of the positions fifty times.
            EXPECT_NEAR(w.FoodSpeed(), look.food, 1e-3f);
            EXPECT_NEAR(w.spawner().MinStep(), look.steps.x, 1e-5f);
            EXPECT_NEAR(w.spawner().MaxStep(), look.steps.y, 1e-5f);
            EXPECT_NEAR(w.animator.speed(), look.animator, 1e-5f);
            EXPECT_NEAR(w.conveyor.CurrentMovementSpeed(), look.belt, 1e-5f);
        };
        w.Eat(5);
        expect(c.stage1, "stage 1");
        w.Eat(10);
        expect(c.stage3, "stage 3");
        EXPECT_EQ(w.head.Weight(), 15);

        w.game->ReleaseSpawn();
        // These are bare engine frames without OnSpawn, so no new food comes. Thirty make 0.6 s,
        // and released items leave the list after 0.5 s. A leftover item would be the one
        // FoodSpeed measures next, hence the assertion.
        w.engine.RunFrames(30);  // the released food flies off
        ASSERT_EQ(w.spawner().Count(), 0u);
        w.game->SetNextLevel();
        w.game->Startup();
        EXPECT_EQ(w.head.Weight(), 0);
        EXPECT_FLOAT_EQ(w.conveyor.CurrentSpeedOffset(), ConveyorController::SpeedOffset);
        expect(c.next, "next level");
    }
}

TEST(GameFood, AnEatenItemLeavesTheSpawnerInTheCallThatHandsItToTheHead) {
    TempDir dir;
    World w(dir.path());
    w.game->Startup();
    FoodItem& first = w.NextItem();
    // Two items are on the belt, so that taking off the eaten one can be told from emptying the
    // list.
    FoodItem& item = w.NextItem();
    item.SetWeight(7);
    item.Eat();
    EXPECT_EQ(w.head.Weight(), 7);
    EXPECT_EQ(w.listedWhenWeighed, 2u);  // the head had it before the spawner let it go
    EXPECT_FALSE(w.spawner().Contains(item));
    EXPECT_TRUE(w.spawner().Contains(first));
    EXPECT_EQ(w.spawner().Count(), 1u);
}

TEST(GameFood, APoisonedItemReachesTheHeadWithItsPoisonTimeAndLeavesTheSpawner) {
    TempDir dir;
    World w(dir.path(), {{Game::CurrentLevelKey, 3}});
    std::vector<int> seconds;
    w.head.PoisonTick.Subscribe([&](float, int left) { seconds.push_back(left); });
    w.game->Startup();
    // Level 3 makes poisoned food alone, so the cast must succeed; the assertion stops the test
    // before a null pointer is used.
    auto* poison = dynamic_cast<PoisonedFood*>(&w.NextItem());
    ASSERT_NE(poison, nullptr);
    poison->SetAffectTime(2.f);
    poison->Eat();
    EXPECT_FALSE(w.spawner().Contains(*poison));
    EXPECT_EQ(w.spawner().Count(), 0u);
    EXPECT_EQ(w.bad->Get<engine::SoundFeedback>()->playCount(), 1);
    EXPECT_EQ(w.good->Get<engine::SoundFeedback>()->playCount(), 0);
    EXPECT_EQ(w.animator.CurrentState(3), "Frown");
    // Eating and this one frame together must give a single tick, which still shows 2 seconds.
    w.Play();
    EXPECT_EQ(seconds, (std::vector<int>{2}));  // the countdown of this item's poison time
}

TEST(GameLevels, ADamagedSavedLevelIsBroughtIntoRangeWithOneLoggedLine) {
    struct Case {
        World::Saved saved;
        const char* key;  // the damaged one
        int value;
        int level, fakeLevel;  // as read
        int nextSaved;         // "CurrentLevel" after the level advance
    };
    // 99 is pulled down to the last index, 4, and stays there on the advance. -3 is raised to 0
    // and then advances to 1. A replay count of -2 is read as 0, so level 2 is shown as 2 + 0.
    const Case cases[] = {
        {{{Game::CurrentLevelKey, 99}}, Game::CurrentLevelKey, 99, 4, 0, 4},
        {{{Game::CurrentLevelKey, -3}}, Game::CurrentLevelKey, -3, 0, 0, 1},
        {{{Game::CurrentLevelKey, 2}, {Game::FakeLevelKey, -2}}, Game::FakeLevelKey, -2, 2, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.value));
        TempDir dir;
        engine::Log::Capture log;
        World w(dir.path(), c.saved);
        // In range before Startup: the value is corrected when the session is built.
        EXPECT_EQ(w.game->CurrentLevel(), c.level);
        w.game->Startup();
        ExpectLevelEverywhere(w, c.level);
        EXPECT_EQ(w.game->FakeLevel(), c.level + c.fakeLevel);
        w.Play();
        w.game->SetNextLevel();
        EXPECT_EQ(w.Stored().GetInt(Game::CurrentLevelKey, -1), c.nextSaved);
        w.game->Startup();

        // One line in all, after two starts, a frame of play and an advance, so the correction is
        // not reported again. The assertion also guards the index below.
        ASSERT_EQ(log.Lines().size(), 1u);
        const std::string& line = log.Lines()[0].text;
        EXPECT_NE(line.find(c.key), std::string::npos) << line;
        EXPECT_NE(line.find(std::to_string(c.value)), std::string::npos) << line;
    }
}

}  // namespace
