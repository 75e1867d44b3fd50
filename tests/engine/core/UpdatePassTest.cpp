// The update pass only visits components that override Start or Update, wherever in the class
// chain the override is; the others still get their activation hooks.
#include <gtest/gtest.h>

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

}  // namespace
