/*
 * Builds small object trees in a headless engine and checks what the scene finds, which lifecycle
 * hooks run and in what order, when destroyed objects go, and which values transforms keep. Each
 * test gets a fresh engine and scene from the fixture, and frames advance only when the test asks
 * for them, so timing is exact. Journal components append to the fixture's log, which tests
 * compare whole and clear between phases, so a hook that is early, repeated or absent shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

struct Marker : Component {};
// Lets the lookups show that asking for a base type also finds components of types derived from
// it.
struct DerivedMarker : Marker {};

// Records its lifecycle hooks into a shared journal.
struct Journal : Component {
    // Not owned and used without a null check, so the vector must outlive the component.
    std::vector<std::string>* log = nullptr;
    std::string tag;
    Journal(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void Awake() override { log->push_back(tag + ".Awake"); }
    void OnEnable() override { log->push_back(tag + ".OnEnable"); }
    void Start() override { log->push_back(tag + ".Start"); }
    void Update() override { log->push_back(tag + ".Update"); }
    void OnDisable() override { log->push_back(tag + ".OnDisable"); }
    void OnDestroy() override { log->push_back(tag + ".OnDestroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> log;  // outlives the engine: destroy hooks write to it at teardown
    // Declared before the engine because members are built in order and destroyed in reverse: the
    // engine is made from it and goes first.
    HeadlessPlatform platform;
    Engine engine{platform, 1};
    Scene& scene = engine.scene();
};

TEST_F(SceneTest, LookupsFollowHierarchyOrderWithAndWithoutInactive) {
    // root
    //   a (inactive) -> a1 [Derived]
    //   b            -> b1 [Marker]
    //   c [Derived]
    auto& root = scene.CreateObject("root");
    auto& a = scene.CreateObject("a", &root.transform());
    auto& a1 = scene.CreateObject("a1", &a.transform());
    auto& b = scene.CreateObject("b", &root.transform());
    auto& b1 = scene.CreateObject("b1", &b.transform());
    auto& c = scene.CreateObject("c", &root.transform());
    auto& da1 = a1.AddComponent<DerivedMarker>();
    auto& mb1 = b1.AddComponent<Marker>();
    auto& dc = c.AddComponent<DerivedMarker>();
    a.SetActive(false);

    // The walk is depth first: a1, b1, c. Skipping the inactive branch under a makes b1 the first
    // match; including it makes a1 first, though a1 holds the derived type.
    EXPECT_EQ(scene.FindObjectOfType<Marker>(false), &mb1);
    EXPECT_EQ(scene.FindObjectOfType<Marker>(true), &da1);
    EXPECT_EQ(scene.FindObjectOfType<DerivedMarker>(false), &dc);
    EXPECT_EQ(root.GetComponentInChildren<DerivedMarker>(true), &da1);

    auto all = root.GetComponentsInChildren<Marker>(true);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], &da1);
    EXPECT_EQ(all[1], &mb1);
    EXPECT_EQ(all[2], &dc);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(false).size(), 2u);
    // Switching off a hides a1 through the hierarchy but leaves a1's own flag set.
    EXPECT_FALSE(a1.activeInHierarchy());
    EXPECT_TRUE(a1.activeSelf());
}

TEST_F(SceneTest, LifecycleRunsInEngineOrderAndInactiveObjectsRunNothing) {
    auto& live = scene.CreateObject("live");
    live.AddComponent<Journal>(&log, "L");
    auto& sleeper = scene.CreateObject("sleeper");
    // Switched off before it gets its component, so S.Awake waits for activation, while L.Awake
    // ran as soon as L was added.
    sleeper.SetActive(false);
    sleeper.AddComponent<Journal>(&log, "S");
    EXPECT_EQ(log, (std::vector<std::string>{"L.Awake", "L.OnEnable"}));

    // Two frames, to show Start running once, ahead of the first Update.
    engine.Frame();
    engine.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"L.Awake", "L.OnEnable", "L.Start", "L.Update", "L.Update"}));

    log.clear();
    sleeper.SetActive(true);
    live.SetActive(false);
    engine.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"S.Awake", "S.OnEnable", "L.OnDisable", "S.Start", "S.Update"}));

    log.clear();
    // Destruction waits for the frame's end, so S gets one more Update before OnDisable and
    // OnDestroy.
    scene.Destroy(sleeper);
    engine.Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"S.Update", "S.OnDisable", "S.OnDestroy"}));
}

TEST_F(SceneTest, DelayedDestroyRemovesAtTheEndOfTheDueFrameAndHandlesReportIt) {
    platform.SetStep(0.1f);
    auto& go = scene.CreateObject("food");
    auto& m = go.AddComponent<Marker>();
    // After the destroy, go and m dangle; only these handles may still be asked.
    Ref<GameObject> ref(go);
    Ref<Marker> cref(m);
    scene.Destroy(go, 0.25f);
    engine.Frame();  // t = 0.1
    engine.Frame();  // t = 0.2
    EXPECT_TRUE(ref);
    engine.Frame();  // t = 0.3: due
    EXPECT_FALSE(ref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(scene.FindObjectOfType<Marker>(true), nullptr);
}

TEST_F(SceneTest, ReparentingKeepsWorldPositionRotationAndScale) {
    auto& p = scene.CreateObject("parent");
    p.transform().SetPosition({1, 2, 3});
    p.transform().SetEulerAngles({0, 90, 0});
    p.transform().SetLocalScale({2, 2, 2});
    auto& c = scene.CreateObject("child");
    c.transform().SetPosition({5, 0, 0});
    c.transform().SetEulerAngles({10, 20, 30});

    // The local position is worked out anew: the offset (4, -2, -3) from the parent, turned back
    // by 90 degrees and halved, is (1.5, -1, 2).
    c.transform().SetParent(&p.transform(), true);
    auto pos = c.transform().position();
    EXPECT_NEAR(pos.x, 5, 1e-4);
    EXPECT_NEAR(pos.y, 0, 1e-4);
    EXPECT_NEAR(pos.z, 0, 1e-4);
    auto e = c.transform().eulerAngles();
    EXPECT_NEAR(e.x, 10, 1e-3);
    EXPECT_NEAR(e.y, 20, 1e-3);
    EXPECT_NEAR(e.z, 30, 1e-3);
    EXPECT_NEAR(c.transform().lossyScale().x, 1, 1e-5);

    c.transform().SetParent(&p.transform(), false);  // already the parent: moves to last place
    c.transform().SetParent(nullptr, false);         // keeps local values
    // Without a parent, local and world space coincide.
    EXPECT_NEAR(c.transform().position().x, c.transform().localPosition().x, 1e-6);
}

TEST_F(SceneTest, EulerAnglesFollowLeftHandedConventions) {
    auto& go = scene.CreateObject("cam");
    go.transform().SetEulerAngles({0, 90, 0});  // turn right
    EXPECT_NEAR(go.transform().forward().x, 1, 1e-5);
    go.transform().SetEulerAngles({90, 0, 0});  // tilt down
    EXPECT_NEAR(go.transform().forward().y, -1, 1e-5);
}

TEST_F(SceneTest, SiblingOrder) {
    auto& root = scene.CreateObject("root");
    auto& a = scene.CreateObject("a", &root.transform());
    auto& b = scene.CreateObject("b", &root.transform());
    auto& c = scene.CreateObject("c", &root.transform());
    // The order goes from a, b, c to c, a, b, then to c, b, a once a moves last.
    c.transform().SetAsFirstSibling();
    EXPECT_EQ(&root.transform().GetChild(0), &c.transform());
    a.transform().SetAsLastSibling();
    EXPECT_EQ(&root.transform().GetChild(2), &a.transform());
    EXPECT_EQ(b.transform().GetSiblingIndex(), 1);
}

TEST_F(SceneTest, UnloadKeepsObjectsMarkedToSurvive) {
    auto& kept = scene.CreateObject("kept");
    kept.KeepAcrossLoads();
    // Unload takes effect without a frame, so the handle is checked straight after it.
    Ref<GameObject> gone(scene.CreateObject("gone"));
    scene.Unload();
    EXPECT_FALSE(gone);
    EXPECT_EQ(scene.Find("kept"), &kept);
}

}  // namespace
