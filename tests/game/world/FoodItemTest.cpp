/*
 * Covers food on the belt: rolling forward, falling off the end, swinging sideways, being eaten
 * and being released upwards. Items are children of a spawn point and are moved by calling OnMove
 * once per 0.02 s frame, which is the spawner's part. Direction and divisor of the sideways motion
 * are drawn at random on an item's first move, so tests of them use many items or check what holds
 * for either direction. Eating is tested by direct calls and through the mouth's trigger, and the
 * kind of food decides which call reaches the target.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/SoundFeedback.h"
#include "engine/physics/Collider.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/world/EdibleFood.h"
#include "game/world/MouthCollider.h"
#include "game/world/PoisonedFood.h"

using namespace chowline;
using engine::GameObject;

namespace {

// Records what reaches the game session's side.
struct TargetLog : IFoodTarget {
    std::vector<std::string> calls;
    void AddWeight(FoodItem& item) override { calls.push_back("weight " + item.gameObject().name()); }
    void AddPoison(PoisonedFood& item) override { calls.push_back("poison " + item.gameObject().name()); }
};

class FoodItemTest : public ::testing::Test {
protected:
    engine::HeadlessPlatform platform{{}, 0.02f};
    engine::Engine engine{platform, 7};
    engine::Scene& scene = engine.scene();
    GameObject& spawnPoint = scene.CreateObject("SpawnPoint");

    // The position is relative to the spawn point, so local z is the distance rolled, whatever way
    // the spawn point faces.
    template <class T = EdibleFood>
    T& MakeItem(glm::vec3 local, const char* name = "Food") {
        GameObject& go = scene.CreateObject(name, &spawnPoint.transform());
        go.transform().SetLocalPosition(local);
        return go.AddComponent<T>();
    }
    // Starts a frame (so deltaTime is the fixed step) and moves the item once, as the spawner does.
    void Move(FoodItem& item, float speed, glm::ivec2 spread = {1, 1}) {
        engine.Frame();
        item.OnMove(speed, spread);
    }
};

// A step is speed * 0.02, capped at one unit: 49 gives 0.98, while 100 would give 2 and is cut to
// 1.
TEST_F(FoodItemTest, RollsAlongItsForwardAxisByAtMostOneUnitPerFrame) {
    spawnPoint.transform().SetPosition({3, 2, 1});
    // Turned so that local z runs along world x; an item that rolled along the world's z axis
    // would fail the position check.
    spawnPoint.transform().SetEulerAngles({0, 90, 0});
    const glm::vec3 forward = spawnPoint.transform().forward();
    ASSERT_NEAR(forward.x, 1.f, 1e-6f);

    struct Case {
        float speed, expected;
    };
    for (Case c : {Case{2.f, 0.04f}, Case{49.f, 0.98f}, Case{100.f, 1.f}, Case{1000.f, 1.f}}) {
        SCOPED_TRACE(c.speed);
        // A fresh item for each speed, so the distance counts from zero.
        FoodItem& item = MakeItem({0, 0, 0});
        Move(item, c.speed);
        Move(item, c.speed);
        EXPECT_NEAR(item.transform().localPosition().z, 2 * c.expected, 1e-5f);
        EXPECT_NEAR(
            glm::length(item.transform().position() - glm::vec3(3, 2, 1) - forward * 2.f * c.expected), 0.f,
            1e-5f);
    }
}

TEST_F(FoodItemTest, FallsOnlyOncePastLocalDepth33WithAPullOfOneFrame) {
    // A step of 2 units is capped at the one-unit target: 32 -> exactly 33, no fall yet.
    FoodItem& item = MakeItem({0, 0, 32});
    Move(item, 100.f);
    // The limit is strict: an item exactly at 33 does not fall yet.
    EXPECT_EQ(item.transform().localPosition(), glm::vec3(0, 0, 33));

    // Past 33 after the roll: pull -9.8 * 0.02, and the second step lands on p + f + up * pull.
    Move(item, 100.f);
    // Two units in one move: the roll takes it from 33 to 34, and the falling step adds another
    // along z while pulling y down by 0.196.
    EXPECT_NEAR(item.transform().localPosition().z, 35.f, 1e-5f);
    EXPECT_NEAR(item.transform().localPosition().y, -0.196f, 1e-5f);
}

TEST_F(FoodItemTest, PullBuildsUpOverOneSecondAndStaysAtItsFloor) {
    FoodItem& item = MakeItem({0, 0, 34});
    std::vector<float> dy;
    // Starting at 34, the item falls from its first move. At speed 2 a step is 0.04 long and stops
    // short of its target, so it is split between forward (1) and down (pull). That is why the
    // expected drop is 0.04 * pull / sqrt(1 + pull * pull), about -0.0077 in frame 1.
    for (int frame = 1; frame <= 120; ++frame) {
        float before = item.transform().position().y;
        Move(item, 2.f);
        dy.push_back(item.transform().position().y - before);
    }
    // Frame k pulls with -9.8 * 0.02 * k until it reaches -9.8 at frame 50.
    auto drop = [](float pull) { return 0.04f * pull / std::sqrt(1.f + pull * pull); };
    EXPECT_NEAR(dy[0], drop(-0.196f), 1e-6f);
    EXPECT_NEAR(dy[24], drop(-0.196f * 25), 2e-6f);
    // Indices count from 0, so these are frames 56, 81 and 120, all past frame 50. Without the
    // floor the first would pull with -10.976, and the drop would keep creeping towards 0.04.
    for (int k : {55, 80, 119}) EXPECT_NEAR(dy[static_cast<size_t>(k)], drop(-9.8f), 2e-6f) << k;
}

TEST_F(FoodItemTest, SidewaysItemOutsideTheCorridorTurnsBackInItsFirstMove) {
    for (float x : {1.5f, -1.5f}) {
        // Twenty items per side, because a random direction alone could point inwards by luck;
        // passing all twenty that way has odds of about one in a million.
        for (int i = 0; i < 20; ++i) {  // whatever direction each draw gives
            FoodItem& item = MakeItem({x, 0, 0});
            item.SetMoveableHorizontal(true);
            Move(item, 2.f);
            EXPECT_NEAR(item.transform().position().x, x > 0 ? x - 0.04f : x + 0.04f, 1e-6f);
        }
    }
}

TEST_F(FoodItemTest, SidewaysSpeedIsFixedAtTheFirstMoveAndSwingsBetweenTheWalls) {
    FoodItem& item = MakeItem({0, 0, 0});
    // With the default spread of 1 to 1 the divisor is 1, so the sideways step is the full 2 *
    // 0.02 = 0.04.
    item.SetMoveableHorizontal(true);
    Move(item, 2.f);
    float minX = 0.f, maxX = 0.f, x = item.transform().position().x;
    EXPECT_NEAR(std::abs(x), 0.04f, 1e-6f);
    for (int frame = 0; frame < 300; ++frame) {
        Move(item, 4.f);  // a later speed-up changes the roll, not the sideways speed
        float next = item.transform().position().x;
        ASSERT_NEAR(std::abs(next - x), 0.04f, 1e-5f) << frame;
        x = next;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
    }
    EXPECT_GT(maxX, 1.2f);
    // The item turns only after it has crossed the wall at 1.2, so it can overshoot by one step of
    // 0.04, to 1.24.
    EXPECT_LE(maxX, 1.24f + 1e-5f);
    EXPECT_LT(minX, -1.2f);
    EXPECT_GE(minX, -1.24f - 1e-5f);
    // One move at speed 2 and 300 at speed 4 come to 24.04, short of 33, so falling does not
    // disturb this test.
    EXPECT_NEAR(item.transform().localPosition().z, 0.04f + 300 * 0.08f, 1e-3f);
}

TEST_F(FoodItemTest, DivisorAndDirectionAreDrawnUniformly) {
    constexpr int N = 1000;
    std::vector<FoodItem*> items;
    for (int i = 0; i < N; ++i) {
        items.push_back(&MakeItem({0, 0, 0}));
        items.back()->SetMoveableHorizontal(true);
    }
    // A single frame serves all the items. OnMove is called directly below, since the Move helper
    // would run another frame for each of them.
    engine.Frame();
    std::array<int, 6> divisors{};
    int right = 0;
    for (FoodItem* item : items) {
        item->OnMove(2.f, {1, 5});
        float dx = item->transform().position().x;
        // Recovers the drawn divisor from the distance: a step of 0.01 instead of 0.04 means 4.
        int n = static_cast<int>(std::lround(0.04f / std::abs(dx)));
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 5);
        EXPECT_NEAR(std::abs(dx), 0.04f / static_cast<float>(n), 1e-6f);
        // Slot 0 stays unused so that a divisor can be its own index.
        ++divisors[static_cast<size_t>(n)];
        right += dx > 0;
    }
    // 200 are expected per divisor, with a standard deviation of about 13, and 500 to the right,
    // with about 16. The tolerances are close to four deviations, wide enough for chance but not
    // for a lopsided draw.
    for (int n = 1; n <= 5; ++n) EXPECT_NEAR(divisors[static_cast<size_t>(n)], N / 5, 50) << n;
    EXPECT_NEAR(right, N / 2, 60);
}

TEST_F(FoodItemTest, EatingPlaysFeedbackAndRaisesFoodEatenForBothKinds) {
    EdibleFood& good = MakeItem<EdibleFood>({0, 0, 0}, "Apple");
    PoisonedFood& bad = MakeItem<PoisonedFood>({0, 0, 0}, "Mushroom");
    auto& player = good.gameObject().AddComponent<engine::FeedbackPlayer>();
    player.Add<engine::SoundFeedback>(engine::SoundId::Bite);
    // Only the good item gets a feedback player. The poisoned one has none and must still raise
    // its event, so the two recorded bites both belong to the apple.
    good.CollisionFeedback = &player;
    EXPECT_FLOAT_EQ(bad.AffectTime(), 5.f);
    EXPECT_EQ(good.Weight(), 1);

    TargetLog target;
    std::vector<FoodItem*> eaten;
    // The handler sees a plain FoodItem; AcceptTarget lets the item choose between AddWeight and
    // AddPoison, so no cast is needed here.
    for (FoodItem* item : {static_cast<FoodItem*>(&good), static_cast<FoodItem*>(&bad)})
        item->FoodEaten.Subscribe([&](FoodItem& f) {
            eaten.push_back(&f);
            f.AcceptTarget(target);
        });
    good.Eat();
    bad.Eat();
    good.Eat();  // no guard: a second touch plays and raises again
    EXPECT_EQ(eaten, (std::vector<FoodItem*>{&good, &bad, &good}));
    EXPECT_EQ(target.calls, (std::vector<std::string>{"weight Apple", "poison Mushroom", "weight Apple"}));
    EXPECT_EQ(platform.Sounds(),
              (std::vector<engine::SoundId>{engine::SoundId::Bite, engine::SoundId::Bite}));
}

TEST_F(FoodItemTest, MouthEatsFoodThatStartsTouchingItAndIgnoresEverythingElse) {
    GameObject& mouth = scene.CreateObject("Mouth");
    mouth.AddComponent<engine::SphereCollider>(0.5f).SetIsTrigger(true);
    mouth.AddComponent<MouthCollider>();
    GameObject& rock = scene.CreateObject("Rock");
    // At a distance of 0.3, well under the 0.7 of both radii, the rock overlaps the mouth from the
    // start, yet it carries no food component.
    rock.transform().SetPosition({0.3f, 0, 0});
    rock.AddComponent<engine::SphereCollider>(0.2f);
    // Starts far outside the mouth so that the contact begins at a moment the test controls.
    FoodItem& food = MakeItem({5, 0, 0});
    food.gameObject().AddComponent<engine::SphereCollider>(0.2f);
    int eaten = 0;
    food.FoodEaten.Subscribe([&](FoodItem&) { ++eaten; });

    engine.Frame();  // the rock touches the mouth: nothing happens
    EXPECT_EQ(eaten, 0);
    food.transform().SetPosition({-0.3f, 0, 0});
    // The food stays inside for three frames but is eaten once, because the start of the contact
    // counts and not its duration.
    engine.RunFrames(3);
    EXPECT_EQ(eaten, 1);
}

TEST_F(FoodItemTest, ReleaseFliesTwentyUpInHalfASecondWithSineInThenCallsBack) {
    FoodItem& item = MakeItem({1, 2, 3});
    // An empty callback is refused; the release below still starts from the original position.
    EXPECT_THROW(item.Release({}), std::invalid_argument);
    std::vector<long> completedAt;
    item.Release([&](FoodItem& f) {
        EXPECT_EQ(&f, &item);
        // No frame has run before the release, so the recorded count is also the length of the
        // flight in frames.
        completedAt.push_back(engine.clock().frameCount());
    });
    engine.RunFrames(12);  // 0.24 s of 0.5 s
    // At 0.48 of the time, 1 - cos(0.48 * pi / 2) is about 0.271, so the item has risen some 5.4
    // of the 20 units; a linear flight would have covered 9.6.
    EXPECT_NEAR(item.transform().position().y, 2.f + 20.f * (1.f - std::cos(0.48f * 3.14159265f / 2.f)),
                1e-4f);
    engine.RunFrames(12);
    EXPECT_TRUE(completedAt.empty());
    // Runs four frames past the end at frame 25 (0.5 / 0.02), so a repeated callback would appear
    // as a second entry.
    engine.RunFrames(5);
    EXPECT_EQ(completedAt, std::vector<long>{25});
    EXPECT_EQ(item.transform().position(), glm::vec3(1, 22, 3));
}

}  // namespace
