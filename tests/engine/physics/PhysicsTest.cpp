/*
 * Checks that the physics step reports overlaps between colliders as enter events. The fixture
 * builds objects that carry a collider and a contact log; a test moves, toggles or destroys them,
 * runs frames, and then looks at what the logs heard. An event marks the start of an overlap where
 * at least one side is a trigger, and the engine remembers current contacts between frames so that
 * a lasting overlap stays silent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

// Records every trigger contact its object hears, with the other side's collider.
struct ContactLog : Component {
    std::vector<Collider*> others;
    std::function<void(Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        // Stored before the callback, so the contact still counts when the callback destroys the
        // other object. After a destroy the stored pointer may dangle; tests then look at the size
        // and do not dereference it.
        others.push_back(&other);
        if (onEnter) onEnter(other);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    HeadlessPlatform platform;
    Engine engine{platform, 1};
    Scene& scene = engine.scene();

    template <class C, class... A>
    C& Make(const char* name, glm::vec3 pos, bool trigger, A&&... args) {
        auto& go = scene.CreateObject(name);
        go.transform().SetPosition(pos);
        auto& c = go.AddComponent<C>(std::forward<A>(args)...);
        c.SetIsTrigger(trigger);
        go.AddComponent<ContactLog>();
        return c;
    }
    // Gives the first log on the object, the one Make added, even if a test adds more.
    static ContactLog& Log(Collider& c) { return *c.GetComponent<ContactLog>(); }
};

TEST_F(PhysicsTest, ContactBeginsOncePerNewOverlapOnBothSidesAndAgainAfterSeparating) {
    auto& mouth = Make<SphereCollider>("mouth", {0, 0, 0}, true, 0.5f);
    auto& food = Make<BoxCollider>("food", {5, 0, 0}, false, glm::vec3(1.f));
    engine.Frame();
    EXPECT_TRUE(Log(mouth).others.empty());

    food.transform().SetPosition({0.8f, 0, 0});  // box face at 0.3, inside the sphere
    engine.Frame();
    EXPECT_EQ(Log(mouth).others, std::vector<Collider*>{&food});
    EXPECT_EQ(Log(food).others, std::vector<Collider*>{&mouth});

    engine.RunFrames(3);  // still overlapping: nothing new
    food.transform().SetPosition({0.2f, 0, 0});
    engine.Frame();
    EXPECT_EQ(Log(mouth).others.size(), 1u);

    food.transform().SetPosition({3, 0, 0});
    engine.Frame();
    // The box face is at 2.5, clear of the sphere. The pair must be forgotten here, or the return
    // to the origin would not count as a second contact.
    EXPECT_EQ(engine.physics().ContactCount(), 0u);
    food.transform().SetPosition({0, 0, 0});
    engine.Frame();
    EXPECT_EQ(Log(mouth).others.size(), 2u);
    EXPECT_EQ(Log(food).others.size(), 2u);
}

TEST_F(PhysicsTest, OnlyPairsWithATriggerReportAndEachPairReportsOnce) {
    struct Case {
        bool aTrigger, bTrigger;
        size_t expected;
    };
    for (Case c : {Case{true, true, 1}, Case{true, false, 1}, Case{false, true, 1}, Case{false, false, 0}}) {
        SCOPED_TRACE(testing::Message() << c.aTrigger << c.bTrigger);
        auto& a = Make<SphereCollider>("a", {0, 0, 0}, c.aTrigger, 1.f);
        auto& b = Make<SphereCollider>("b", {1, 0, 0}, c.bTrigger, 1.f);
        // The centres are 1 apart with radii of 1 each, so the pair overlaps in every case; the
        // second frame shows that nothing is reported twice.
        engine.RunFrames(2);
        EXPECT_EQ(Log(a).others.size(), c.expected);
        EXPECT_EQ(Log(b).others.size(), c.expected);
        // The next case reuses the same positions, so leftovers would add contacts of their own.
        scene.DestroyImmediate(a.gameObject());
        scene.DestroyImmediate(b.gameObject());
    }
}

TEST_F(PhysicsTest, DeliveredToEveryActiveEnabledComponentOfTheObject) {
    auto& trigger = Make<SphereCollider>("trigger", {0, 0, 0}, true, 1.f);
    auto& second = trigger.gameObject().AddComponent<ContactLog>();
    auto& off = trigger.gameObject().AddComponent<ContactLog>();
    off.SetEnabled(false);
    Make<SphereCollider>("solid", {0, 0, 0}, false, 1.f);
    engine.Frame();
    EXPECT_EQ(Log(trigger).others.size(), 1u);
    EXPECT_EQ(second.others.size(), 1u);
    EXPECT_TRUE(off.others.empty());
}

TEST_F(PhysicsTest, InactiveDisabledAndPendingCollidersTakeNoPart) {
    auto& trigger = Make<SphereCollider>("trigger", {0, 0, 0}, true, 1.f);
    auto& parent = scene.CreateObject("inactive parent");
    parent.SetActive(false);
    auto& hidden = scene.CreateObject("hidden", &parent.transform());
    // This object is active itself; only its parent is switched off, which is enough to keep the
    // collider out.
    hidden.AddComponent<SphereCollider>(1.f);
    auto& disabled = Make<SphereCollider>("disabled", {0, 0, 0}, false, 1.f);
    disabled.SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_TRUE(Log(trigger).others.empty());

    // Re-enabling a collider that overlaps counts as a new contact.
    disabled.SetEnabled(true);
    parent.SetActive(true);
    engine.Frame();
    EXPECT_EQ(Log(trigger).others.size(), 2u);
}

TEST_F(PhysicsTest, DestroyedCollidersDropOutAndHandlersMayDestroyEitherSide) {
    auto& trigger = Make<SphereCollider>("trigger", {0, 0, 0}, true, 1.f);
    auto& a = Make<SphereCollider>("a", {0, 0, 0}, false, 0.5f);
    engine.Frame();
    ASSERT_EQ(Log(trigger).others.size(), 1u);
    scene.DestroyImmediate(a.gameObject());
    engine.Frame();
    EXPECT_EQ(engine.physics().ContactCount(), 0u);

    // The trigger's handler destroys the item at once: the item's side hears nothing and the
    // step survives. A fresh item in the same spot is a new contact.
    Log(trigger).onEnter = [&](Collider& other) { scene.DestroyImmediate(other.gameObject()); };
    for (int i = 0; i < 2; ++i) {
        auto& item = Make<SphereCollider>("item", {0, 0, 0}, false, 0.5f);
        // The handler destroys the item during the frame, so the plain reference is dead
        // afterwards; Ref can still be asked and then reads false.
        Ref<Collider> ref(item);
        engine.Frame();
        EXPECT_FALSE(ref);
    }
    EXPECT_EQ(Log(trigger).others.size(), 3u);

    // The item's handler destroys the trigger: the step survives and later items see nothing.
    Log(trigger).onEnter = nullptr;
    auto& item = Make<SphereCollider>("item", {0, 0, 0}, false, 0.5f);
    Log(item).onEnter = [&](Collider& other) { scene.DestroyImmediate(other.gameObject()); };
    // The trigger is gone after the first frame, so Log(trigger) may no longer be used and the
    // test looks the object up by name instead.
    engine.RunFrames(2);
    EXPECT_EQ(Log(item).others.size(), 1u);
    EXPECT_EQ(scene.Find("trigger"), nullptr);
}

TEST_F(PhysicsTest, ManySolidsAndOneTriggerReportOnlyTheOverlappingOnes) {
    auto& trigger = Make<BoxCollider>("trigger", {0, 0, 0}, true, glm::vec3(1.f));
    std::vector<Collider*> inside;
    for (int i = 0; i < 200; ++i) {
        auto& c = Make<SphereCollider>("item", {static_cast<float>(i) * 0.5f, 0, 0}, false, 0.2f);
        if (i < 2) inside.push_back(&c);  // x = 0 and 0.5; the one at x = 1 reaches only 0.8
    }
    engine.Frame();
    // The box reaches x = 0.5. Items are 0.5 apart with radius 0.2, so they do not touch each
    // other, and pairs of solids would not report anyway.
    EXPECT_EQ(Log(trigger).others, inside);  // in scene order
    engine.RunFrames(5);
    EXPECT_EQ(Log(trigger).others.size(), inside.size());
}

}  // namespace
