// The update pass only visits components that override Start or Update, wherever in the class
// chain the override is; the others still get their activation hooks. A component that an earlier
// Update disables, deactivates or destroys is not updated later in the same pass.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

struct Counts {
    int awake = 0, enable = 0, start = 0, update = 0;
};

struct Quiet : engine::Component {
    explicit Quiet(Counts& c) : counts(c) {}
    void Awake() override { ++counts.awake; }
    void OnEnable() override { ++counts.enable; }
    Counts& counts;
};
struct Updating : Quiet {
    using Quiet::Quiet;
    void Update() override { ++counts.update; }
};
struct InheritsUpdate : Updating {
    using Updating::Updating;
};
struct StartsOnly : Quiet {
    using Quiet::Quiet;
    void Start() override { ++counts.start; }
};

TEST(UpdatePass, OverridesAnywhereInTheChainAreCalledAndQuietComponentsStillActivate) {
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    Counts quiet, updating, inherited, starts;
    auto& go = engine.scene().CreateObject("go");
    go.AddComponent<Quiet>(quiet);
    go.AddComponent<Updating>(updating);
    auto& child = engine.scene().CreateObject("child", &go.transform());
    child.AddComponent<InheritsUpdate>(inherited);
    child.AddComponent<StartsOnly>(starts);
    engine.RunFrames(3);
    EXPECT_EQ(quiet.awake, 1);
    EXPECT_EQ(quiet.enable, 1);
    EXPECT_EQ(updating.update, 3);
    EXPECT_EQ(inherited.update, 3);
    EXPECT_EQ(starts.start, 1);
    EXPECT_EQ(starts.update, 0);
}

// Counts its updates and runs `act`, once, in its next update.
struct Acting : engine::Component {
    int updates = 0;
    std::function<void()> act;
    void Update() override {
        ++updates;
        if (act) std::exchange(act, nullptr)();
    }
};

TEST(UpdatePass, AnUpdateThatDisablesDeactivatesOrDestroysLaterComponentsStopsThemInThatPass) {
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    auto& scene = engine.scene();
    auto& first = scene.CreateObject("first").AddComponent<Acting>();
    auto& disabled = scene.CreateObject("disabled").AddComponent<Acting>();
    auto& group = scene.CreateObject("group");
    auto& deactivated = scene.CreateObject("deactivated", &group.transform()).AddComponent<Acting>();
    auto& doomed = scene.CreateObject("doomed");
    auto& destroyed = doomed.AddComponent<Acting>();
    engine::Ref<Acting> destroyedRef(destroyed);
    auto& last = scene.CreateObject("last").AddComponent<Acting>();
    engine.RunFrames(3);  // steady frames: the pass runs on the list it kept
    for (Acting* a : {&first, &disabled, &deactivated, &destroyed, &last}) EXPECT_EQ(a->updates, 3);

    first.act = [&] {
        disabled.SetEnabled(false);
        group.SetActive(false);
        scene.DestroyImmediate(doomed);
    };
    engine.RunFrames(2);
    EXPECT_EQ(first.updates, 5);
    EXPECT_EQ(disabled.updates, 3);
    EXPECT_EQ(deactivated.updates, 3);
    EXPECT_FALSE(destroyedRef);
    EXPECT_EQ(last.updates, 5);

    disabled.SetEnabled(true);
    group.SetActive(true);
    engine.RunFrames(1);
    EXPECT_EQ(disabled.updates, 4);
    EXPECT_EQ(deactivated.updates, 4);
}

}  // namespace
