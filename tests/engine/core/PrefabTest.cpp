/*
 * Builds a prototype in a scene made with false, then instantiates it into a running engine's
 * scene, using a shared counter to tell whose Awake ran.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

struct Counted : Component {
    int* awakes;
    explicit Counted(int* a) : awakes(a) {}
    void Awake() override { ++*awakes; }
};

TEST(PrefabTest, PrototypeRunsNoHooksAndCopiesStartWithItsActiveFlag) {
    HeadlessPlatform platform;
    Engine engine(platform, 1);
    Scene assets(false);
    int awakes = 0;
    Prefab food("Apple", assets, [&](GameObject& root) {
        root.AddComponent<Counted>(&awakes);
        engine::Scene& s = root.scene();
        s.CreateObject("Leaf", &root.transform());
    });
    EXPECT_EQ(awakes, 0);
    ASSERT_NE(food.Get<Counted>(), nullptr);

    // The copy carries the same counter pointer as the prototype, so its Awake shows up here as
    // the first count.
    auto& a = Instantiate(food, engine.scene());
    EXPECT_EQ(awakes, 1);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(a.transform().childCount(), 1);

    food.prototype().SetActive(false);
    auto& b = Instantiate(food, engine.scene(), &a.transform());
    EXPECT_FALSE(b.activeSelf());
    // Still 1: a copy that starts inactive has not been awakened.
    EXPECT_EQ(awakes, 1);
    EXPECT_NE(&a, &b);
}

}  // namespace
