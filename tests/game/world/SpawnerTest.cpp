/*
 * Tests the item spawner with the food factory and the spawn points, without the game session.
 * World builds a field on a headless platform with a chosen random seed; a frame moves the clock,
 * OnTick has the factory make an item when one is due, and OnUpdate moves the listed items and
 * drops fallen ones. An eaten item goes to Target, which destroys it through the spawner. Spawner
 * and factory each hold a current level, so the two are set together, and Shuffle starts the wait
 * for the first item.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/di/Container.h"
#include "engine/physics/Collider.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/settings/LevelSettings.h"
#include "game/world/EdibleFood.h"
#include "game/world/FoodFactory.h"
#include "game/world/ItemSpawn.h"
#include "game/world/PoisonedFood.h"
#include "game/world/SpawnPoints.h"
#include "game/world/ThingsSpawn.h"
#include "support/AllocationCounter.h"

using namespace chowline;
using engine::GameObject;

namespace {

// 0: the defaults (steps 1.0 to 1.5, good food only). 1: slower steps. 2: good food three times in
// four. 3: steps 0, sideways good food by chance 0.5 and bad food always. 4: bad food off with a
// ratio that would give only bad food. 5: steps 0, both chances 1 but both sideways switches off.
const char* kLevels = R"([
  {},
  {"_foodSpawnTimerSteps": [2.0, 3.0]},
  {"_isBadFoodActive": true, "_goodToBadFoodRatio": [3, 1], "_badFoodHorizontalMovementChance": 1.0},
  {"_foodSpawnTimerSteps": [0, 0], "_isBadFoodActive": true, "_goodToBadFoodRatio": [1, 1],
   "_goodFoodHorizontalMovement": true, "_goodFoodHorizontalMovementChance": 0.5,
   "_badFoodHorizontalMovement": true, "_badFoodHorizontalMovementChance": 1.0},
  {"_goodToBadFoodRatio": [0, 1]},
  {"_foodSpawnTimerSteps": [0, 0], "_isBadFoodActive": true, "_goodFoodHorizontalMovementChance": 1.0,
   "_badFoodHorizontalMovementChance": 1.0}
])";

// The game session's side of an eaten item: record it and have the spawner destroy it.
struct Target : IFoodTarget {
    // Set after the spawner is built, since the spawner takes the target in its constructor. Null
    // until then, so no item may be eaten earlier.
    ItemSpawn* spawn = nullptr;
    std::vector<std::string> calls;
    // Starts true, so a test that expects false fails if no item ever arrives.
    bool listedAfterDestroy = true;
    void AddWeight(FoodItem& item) override { Receive("weight", item); }
    void AddPoison(PoisonedFood& item) override { Receive("poison", item); }
    void Receive(const char* kind, FoodItem& item) {
        calls.push_back(std::string(kind) + " " + item.gameObject().name());
        spawn->DestroyItem(item);
        listedAfterDestroy = listedAfterDestroy && spawn->Contains(item);
    }
};

// A playing field: a spawn point set with `pointCount` points at the far end, turned to roll food
// towards -z, the food templates, the container and the spawner.
struct World {
    explicit World(std::uint64_t seed = 3, int pointCount = 3) : engine(platform, seed) {
        for (int i = 0; i < pointCount; ++i) {
            GameObject& p = scene.CreateObject("Point" + std::to_string(i), &pointsObject.transform());
            p.transform().SetPosition({-0.8f + 0.8f * static_cast<float>(i), 2.2f, 33.f});
            p.transform().SetEulerAngles({0, 180, 0});
            points.push_back(&p.AddComponent<ThingsSpawn>());
        }
        // The set throws when asked for a point before it has started, so this frame must come
        // before any food is made.
        engine.Frame();  // the spawn point set starts
        container.Bind<SpawnPoints>().FromInstance(set);
        container.Bind<LevelSettingsArray>().FromValue(LoadLevelSettingsFromText(kLevels));
        container.Bind<FoodTemplateArrays>()
            .FromValue({FoodTemplateList{&apple, &pear}, FoodTemplateList{&mushroom}})
            .WhenInjectedInto<FoodFactory>();
        container.Bind<FoodFactory>().AsSingle();
        factory = &container.Resolve<FoodFactory>();
        spawn = std::make_unique<ItemSpawn>(target, *factory, container.Resolve<LevelSettingsArray>());
        target.spawn = spawn.get();
    }

    void SetLevel(int level) {
        // The spawner takes its steps from the level and the factory its food ratio; setting one
        // alone would mix two levels.
        spawn->SetCurrentLevel(level);
        factory->SetCurrentLevel(level);
    }
    // One frame of play, as the play state drives it. Returns the item created in it, if any.
    FoodItem* Play(float speed = 2.f) {
        engine.Frame();
        size_t before = spawn->Count();
        spawn->OnTick();
        // The new item is read before OnUpdate, which may take fallen items off the list and so
        // change its size and its last entry.
        FoodItem* made = spawn->Count() > before ? spawn->Items().back() : nullptr;
        spawn->OnUpdate(speed);
        return made;
    }
    // Plays until an item appears; returns its creation time.
    float NextItemTime() {
        for (int i = 0; i < 100000; ++i)
            if (Play()) return engine.clock().time();
        ADD_FAILURE() << "no item appeared";
        return 0.f;
    }
    // Items made at once, one per tick, in a level whose steps are 0.
    std::vector<FoodItem*> MakeItems(int n) {
        // Needs a level with steps of 0, since each tick must make an item: otherwise back() would
        // return an old item or read an empty list. OnUpdate is not called, so the items stay at
        // their points.
        std::vector<FoodItem*> made;
        for (int i = 0; i < n; ++i) {
            engine.Frame();
            spawn->OnTick();
            made.push_back(spawn->Items().back());
        }
        return made;
    }
    // The factory makes an item a child of its point, so the parent transform tells where it came
    // from.
    size_t PointOf(const FoodItem& item) const {
        for (size_t i = 0; i < points.size(); ++i)
            if (item.transform().parent() == &points[i]->transform()) return i;
        ADD_FAILURE() << "item is not under a spawn point";
        return 0;
    }

    engine::HeadlessPlatform platform{{}, 0.02f};
    engine::Engine engine;
    engine::Scene& scene = engine.scene();
    engine::Scene assets{false};
    engine::Prefab apple{"Apple", assets, [](GameObject& root) { root.AddComponent<EdibleFood>(); }};
    engine::Prefab pear{"Pear", assets,
                        [](GameObject& root) { root.AddComponent<EdibleFood>().SetWeight(2); }};
    engine::Prefab mushroom{"Mushroom", assets, [](GameObject& root) { root.AddComponent<PoisonedFood>(); }};
    GameObject& pointsObject = scene.CreateObject("SpawnLoop");
    SpawnPoints& set = pointsObject.AddComponent<SpawnPoints>();
    std::vector<ThingsSpawn*> points;
    engine::di::Container container{scene};
    Target target;
    FoodFactory* factory = nullptr;
    // Declared last and so destroyed first, while the target, the factory and the items are still
    // there.
    std::unique_ptr<ItemSpawn> spawn;
};

}  // namespace

namespace {

TEST(SpawnerTiming, FirstItemComesOneToOneAndAHalfSecondsAfterShuffleAndEachNextAsLongAfterThePrevious) {
    World w;
    // Moves the clock on, so the first gap is shown to run from Shuffle and not from the start of
    // the run.
    w.engine.RunFrames(10);
    float previous = w.engine.clock().time();
    w.spawn->Shuffle();
    float shortest = 10.f, longest = 0.f;
    for (int i = 0; i < 60; ++i) {
        float at = w.NextItemTime();
        float gap = at - previous;
        ASSERT_GE(gap, 1.f - 1e-4f) << i;
        // An item comes in the first frame at or after its due time, so a gap may exceed the
        // longest step by up to one frame, 0.02 s.
        ASSERT_LE(gap, 1.5f + 0.02f + 1e-4f) << i;
        shortest = std::min(shortest, gap);
        longest = std::max(longest, gap);
        previous = at;
    }
    // Sixty draws must come near both ends; a fixed step would pass the bounds above but fail
    // here.
    EXPECT_LT(shortest, 1.1f);
    EXPECT_GT(longest, 1.4f);
}

TEST(SpawnerTiming, ALateFrameCreatesOneItemAndTheNextIsCountedFromIt) {
    World w;
    w.spawn->Shuffle();
    // Five seconds is more than three times the longest step, yet the spawner must not catch up on
    // missed items.
    w.platform.SetStep(5.f);
    ASSERT_NE(w.Play(), nullptr);
    EXPECT_EQ(w.spawn->Count(), 1u);
    float late = w.engine.clock().time();
    w.platform.SetStep(0.02f);
    float gap = w.NextItemTime() - late;
    EXPECT_GE(gap, 1.f - 1e-4f);
    EXPECT_LE(gap, 1.52f + 1e-4f);
}

TEST(SpawnerTiming, StageSpeedUpsSetTheStepsFromTheBaseAndALevelChangeRestoresThem) {
    struct Case {
        int stage;
        float min, max;
    };
    World w;
    // Each stage takes a tenth of the base off the steps: 1 to 1.5 becomes 0.5 to 0.75 at stage 5,
    // 0 at stage 10, and negative at stage 15, where the minimum is above the maximum.
    for (Case c : {Case{5, 0.5f, 0.75f}, Case{1, 0.9f, 1.35f}, Case{10, 0.f, 0.f}, Case{15, -0.5f, -0.75f}}) {
        SCOPED_TRACE(c.stage);
        // Another stage goes first, so a speed-up working from the current steps would show: half
        // of stage 3's 0.7 is 0.35, not the 0.5 expected for stage 5.
        w.spawn->SpeedUpSpawn(3);
        w.spawn->SpeedUpSpawn(c.stage);
        EXPECT_NEAR(w.spawn->MinStep(), c.min, 1e-6f);
        EXPECT_NEAR(w.spawn->MaxStep(), c.max, 1e-6f);
    }
    w.SetLevel(1);
    EXPECT_FLOAT_EQ(w.spawn->MinStep(), 2.f);
    EXPECT_FLOAT_EQ(w.spawn->MaxStep(), 3.f);
    w.spawn->Shuffle();
    float previous = w.NextItemTime();
    for (int i = 0; i < 20; ++i) {
        float at = w.NextItemTime();
        EXPECT_GE(at - previous, 2.f - 1e-4f);
        EXPECT_LE(at - previous, 3.02f + 1e-4f);
        previous = at;
    }
}

TEST(SpawnerTiming, ShorterStepsApplyFromTheNextSpawnAndNegativeOnesSpawnEveryFrame) {
    World w;
    float start = w.engine.clock().time();
    w.spawn->Shuffle();
    w.spawn->SpeedUpSpawn(5);
    float first = w.NextItemTime();
    EXPECT_GE(first - start, 1.f - 1e-4f);  // the spawn already due keeps its time
    for (int i = 0; i < 20; ++i) {
        float at = w.NextItemTime();
        EXPECT_GE(at - first, 0.5f - 1e-4f);
        EXPECT_LE(at - first, 0.77f + 1e-4f);
        first = at;
    }
    w.spawn->SpeedUpSpawn(15);
    w.NextItemTime();  // the one scheduled with the old steps
    // With steps below zero the next item is due before the present time, so the very next frame
    // makes one again.
    for (int frame = 0; frame < 10; ++frame) EXPECT_NE(w.Play(), nullptr) << frame;
}

TEST(FoodChoice, FollowsTheLevelRatioAndGivesOnlyGoodFoodWhileBadFoodIsOff) {
    World w;
    std::map<std::string, int> made;
    w.SetLevel(2);
    constexpr int N = 2000;
    for (int i = 0; i < N; ++i) ++made[w.factory->Create().gameObject().name()];
    // A ratio of 3 to 1 makes about 500 of 2000 items bad. The margin of 60 is some three standard
    // deviations (19 each), and the fixed seed makes the outcome repeatable.
    EXPECT_NEAR(made["Mushroom"], N / 4, 60);
    EXPECT_NEAR(made["Apple"], made["Pear"], 120);  // a uniform pick within the good list

    // The ratio here is 0 to 1 but bad food is switched off. The switch must win, and the 300
    // items then split over the good list, about 150 of each.
    w.SetLevel(4);
    made.clear();
    for (int i = 0; i < 300; ++i) {
        FoodItem& item = w.factory->Create();
        EXPECT_NE(dynamic_cast<EdibleFood*>(&item), nullptr);
        ++made[item.gameObject().name()];
    }
    EXPECT_EQ(made["Mushroom"], 0);
    EXPECT_GT(made["Pear"], 100);
}

TEST(FoodChoice, ItemsArePlacedOnTheirPointAndConsecutiveItemsNeverShareOne) {
    World w;
    std::vector<int> uses(3);
    // Not the index of a point, so the first item has nothing to match.
    size_t previous = 99;
    for (int i = 0; i < 300; ++i) {
        FoodItem& item = w.factory->Create();
        size_t point = w.PointOf(item);
        ASSERT_NE(point, previous) << i;
        EXPECT_EQ(item.transform().position(), w.points[point]->GetSpawnPosition());
        ++uses[point];
        previous = point;
    }
    for (int u : uses) EXPECT_GT(u, 60);
}

TEST(FoodChoice, WithTwoPointsTheFirstItemComesFromTheFirstAndThenTheyAlternate) {
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        World w(seed, 2);
        // With repeats ruled out, two points can only alternate; the loop over seeds adds that the
        // first item comes from point 0 for each of them.
        for (size_t i = 0; i < 10; ++i) EXPECT_EQ(w.PointOf(w.factory->Create()), i % 2) << seed;
    }
}

TEST(FoodChoice, ASeededRunRepeatsItsFoodAndPoints) {
    // Each call builds a World of its own, so the seed is the only difference between runs. An
    // item is logged as its name, its point and a mark for sideways motion, as in "Apple1~".
    auto run = [](std::uint64_t seed) {
        World w(seed);
        w.SetLevel(3);
        std::string log;
        for (FoodItem* item : w.MakeItems(40))
            log += item->gameObject().name() + std::to_string(w.PointOf(*item)) +
                   (item->MoveableHorizontal() ? "~ " : " ");
        return log;
    };
    EXPECT_EQ(run(42), run(42));
    EXPECT_NE(run(42), run(43));
}

TEST(SpawnerSetup, SpawnPointSetNeedsTwoActivePoints) {
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 1};
    GameObject& root = engine.scene().CreateObject("SpawnLoop");
    auto& set = root.AddComponent<SpawnPoints>();
    // Asking before the start is a logic_error, while a bad setup, found during the first frame
    // below, is a runtime_error.
    EXPECT_THROW(set.GetNextPoint(nullptr), std::logic_error);
    engine.scene().CreateObject("A", &root.transform()).AddComponent<ThingsSpawn>();
    GameObject& hidden = engine.scene().CreateObject("B", &root.transform());
    hidden.AddComponent<ThingsSpawn>();
    // Two points exist, but an inactive one does not count, so the set is one short.
    hidden.SetActive(false);
    try {
        engine.Frame();
        ADD_FAILURE() << "one active point was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("'SpawnLoop': needs at least two active spawn points"),
                  std::string::npos)
            << e.what();
    }
}

TEST(SpawnerSetup, FactoryRefusesUnusableTemplateLists) {
    World w;
    engine::Prefab rock{"Rock", w.assets,
                        [](GameObject& root) { root.AddComponent<engine::SphereCollider>(); }};
    // Has a food component, but on a child; the factory accepts one on the root alone.
    engine::Prefab nested{
        "Nested", w.assets, [](GameObject& root) {
            root.scene().CreateObject("Inner", &root.transform()).AddComponent<EdibleFood>();
        }};
    struct Case {
        FoodTemplateArrays lists;
        const char* message;
    };
    const Case cases[] = {
        {{FoodTemplateList{}, FoodTemplateList{&w.mushroom}},
         "the good food template list (element 0) is empty"},
        {{FoodTemplateList{&w.apple}, FoodTemplateList{}}, "the bad food template list (element 1) is empty"},
        {{FoodTemplateList{&w.apple, nullptr}, FoodTemplateList{&w.mushroom}},
         "good food template 1 is missing"},
        {{FoodTemplateList{&w.apple}, FoodTemplateList{&rock}},
         "bad food template 0 ('Rock') has no FoodItem"},
        {{FoodTemplateList{&nested}, FoodTemplateList{&w.mushroom}},
         "('Nested') has no FoodItem component on its root"},
    };
    const auto& levels = w.container.Resolve<LevelSettingsArray>();
    for (const Case& c : cases) {
        try {
            FoodFactory factory(w.set, w.container, c.lists, levels);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // Six levels make 0 to 5 the valid indices, so 6 and -1 are the nearest values outside.
    EXPECT_THROW(w.factory->SetCurrentLevel(6), std::out_of_range);
    EXPECT_THROW(w.spawn->SetCurrentLevel(-1), std::out_of_range);
}

TEST(SpawnerItems, FallenItemsLeaveOnlyWhenDeepAndLowEnough) {
    struct Case {
        glm::vec3 local;
        bool destroyed;
    };
    // Positions are local to the spawn point, which is turned round, so a growing z leads on
    // towards world -z. An item goes when y is at most -6 and z is at least 36; the limits
    // themselves count, and neither condition is enough alone.
    const Case cases[] = {{{0, -6.f, 36.f}, true},
                          {{0, -5.9f, 36.f}, false},
                          {{0, -6.f, 35.9f}, false},
                          {{0, -5.9f, 500.f}, false},
                          {{0.5f, -20.f, 40.f}, true}};
    World w;
    w.SetLevel(5);
    std::vector<FoodItem*> items = w.MakeItems(5);
    std::vector<engine::Ref<FoodItem>> refs(items.begin(), items.end());
    for (size_t i = 0; i < items.size(); ++i) items[i]->transform().SetLocalPosition(cases[i].local);
    w.Play(0.f);  // speed 0: nothing moves
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(w.spawn->Contains(*items[i]), !cases[i].destroyed) << i;

    w.engine.RunFrames(24);  // the objects stay for their DestroyTimer (0.5 s)
    for (const auto& r : refs) EXPECT_TRUE(r);
    // The first 24 frames made 0.48 s, short of the 0.5 s timer; these two bring it to 0.52 s.
    w.engine.RunFrames(2);
    for (size_t i = 0; i < refs.size(); ++i) EXPECT_EQ(static_cast<bool>(refs[i]), !cases[i].destroyed) << i;
}

TEST(SpawnerItems, AnEatenItemLeavesTheListInTheSameCallAndIsHandedOverOnce) {
    World w;
    w.SetLevel(5);
    std::vector<FoodItem*> items = w.MakeItems(12);
    FoodItem* good = nullptr;
    FoodItem* bad = nullptr;
    // Keeps the last item of each kind. The seed decides which kinds come, so the assertion below
    // makes sure both are there.
    for (FoodItem* item : items) (dynamic_cast<PoisonedFood*>(item) ? bad : good) = item;
    ASSERT_TRUE(good && bad);

    good->Eat();
    good->Eat();  // touched again before its object is gone: the spawner no longer listens
    bad->Eat();
    // One entry for the good item despite two Eat calls. Its name can still be read because the
    // object outlives its removal from the list.
    EXPECT_EQ(w.target.calls,
              (std::vector<std::string>{"weight " + good->gameObject().name(), "poison Mushroom"}));
    EXPECT_FALSE(w.target.listedAfterDestroy);
    EXPECT_EQ(w.spawn->Count(), items.size() - 2);

    // A spawner that is gone leaves no handler behind on the items it listed.
    w.spawn.reset();
    items.back()->Eat();
    EXPECT_EQ(w.target.calls.size(), 2u);
}

TEST(SpawnerItems, SidewaysMotionFollowsTheLevelSwitchesAndChances) {
    World w;
    w.SetLevel(3);
    int good = 0, goodSideways = 0;
    for (FoodItem* item : w.MakeItems(400)) {
        if (dynamic_cast<PoisonedFood*>(item)) {
            EXPECT_TRUE(item->MoveableHorizontal());
        } else {
            ++good;
            goodSideways += item->MoveableHorizontal();
        }
    }
    // A chance of 0.5 over about 200 good items has a standard deviation near 7, so 35 is a wide
    // margin.
    EXPECT_NEAR(goodSideways, good / 2, 35);
    w.SetLevel(5);
    for (FoodItem* item : w.MakeItems(100)) EXPECT_FALSE(item->MoveableHorizontal());
}

TEST(SpawnerItems, ReleasedItemsFlyUpStayListedDuringTheFlightAndTheHolderGoesAfterTwoSeconds) {
    World w;
    w.SetLevel(5);
    std::vector<FoodItem*> items = w.MakeItems(3);
    // Level 5 has steps of 0, which gives three items in three ticks. Level 0 and a new Shuffle
    // then put the next one at least 1 s away, and the 20 frames below take 0.4 s.
    w.SetLevel(0);
    w.spawn->Shuffle();  // no further item during the next second
    for (int i = 0; i < 20; ++i) w.Play();
    items[2]->DestroyTimer = 5.f;  // outlives the holder: goes with it
    std::vector<engine::Ref<FoodItem>> refs(items.begin(), items.end());
    std::vector<glm::vec3> before;
    for (FoodItem* item : items) before.push_back(item->transform().position());

    w.spawn->ReleaseSpawn();
    GameObject* holder = w.scene.Find("ToReleaseItems");
    ASSERT_NE(holder, nullptr);
    engine::Ref<GameObject> holderRef(holder);
    EXPECT_EQ(holder->transform().position(), glm::vec3(0.f));
    for (size_t i = 0; i < items.size(); ++i) {
        // The items change parent but must keep their place in the world.
        EXPECT_EQ(items[i]->transform().parent(), &holder->transform());
        EXPECT_NEAR(glm::length(items[i]->transform().position() - before[i]), 0.f, 1e-5f);
    }

    // Still listed at 0.48 s; the next frame makes 0.5 s, when the flight ends 20 units up and the
    // items leave the list.
    w.engine.RunFrames(24);
    EXPECT_EQ(w.spawn->Count(), 3u);
    w.engine.RunFrames(1);  // 0.5 s
    EXPECT_EQ(w.spawn->Count(), 0u);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_NEAR(glm::length(items[i]->transform().position() - before[i] - glm::vec3(0, 20, 0)), 0.f,
                    1e-4f);

    w.engine.RunFrames(26);  // their DestroyTimer later, the first two are gone
    EXPECT_FALSE(refs[0]);
    EXPECT_FALSE(refs[1]);
    EXPECT_TRUE(refs[2]);
    // The frames since the release are 24 + 1 + 26 + 47 = 98, which is 1.96 s. Three more make
    // 2.02 s, and the holder then takes the third item with it, long before that item's own 5 s
    // are over.
    w.engine.RunFrames(47);  // 1.96 s after the release
    EXPECT_TRUE(holderRef);
    w.engine.RunFrames(3);
    EXPECT_FALSE(holderRef);
    EXPECT_FALSE(refs[2]);
}

TEST(SpawnerItems, ASteadyFrameOfPlayDoesNotAllocate) {
    if (!testsupport::AllocationCountingAvailable()) GTEST_SKIP() << "the sanitizer owns operator new";
    World w;
    w.SetLevel(3);  // sideways food among them
    std::vector<FoodItem*> items = w.MakeItems(12);
    // Every third item is put at z 34, short of the 36 from which an item may leave the list, so
    // the count at the end must still be 12.
    for (size_t i = 0; i < items.size(); i += 3)
        items[i]->transform().SetLocalPosition({0, 0, 34});  // falling
    // Steps of at least 1 s: the 31 frames that follow take 0.62 s, so no item is made while
    // allocations are counted.
    w.SetLevel(0);
    w.spawn->Shuffle();
    w.Play();  // every item has made its first (sideways) move
    long allocations = 0;
    for (int frame = 0; frame < 30; ++frame) {
        w.engine.Frame();
        // Created after the engine's frame, so that allocations made there are not counted; the
        // spawner's two calls alone are measured.
        testsupport::CountAllocations counter;
        w.spawn->OnTick();
        w.spawn->OnUpdate(2.f);
        allocations += counter.Count();
    }
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(w.spawn->Count(), items.size());
}

}  // namespace
