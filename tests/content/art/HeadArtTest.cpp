// The head's authored well-fed pose: the weight the neck layer takes shows in the face (wider, with
// full cheeks and chin) more than in the length of the neck.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "content/art/HeadArt.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/head/HeadAnimation.h"

namespace {

using namespace chowline;

struct Pose {
    float faceWidth, cheekPad, chin, lift;
};

// The head after a bite that leaves it at `weight` of `target`, once its animator has posed it.
Pose PoseAt(int weight, int target) {
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    engine::GameObject& head = engine.scene().CreateObject("Head");
    content::BuildHeadLooks(head, {0, 0.2f, -0.6f});
    auto& animator = head.AddComponent<engine::Animator>(content::MakeHeadController());
    HeadAnimation animation(animator, 0.8f);
    engine.Frame();
    animation.StartChewingAnimation(weight, target);
    engine.Frame();
    // A child by its path of names below the head.
    auto find = [&](std::string path) -> engine::Transform& {
        engine::GameObject* go = &head;
        while (!path.empty()) {
            const size_t slash = path.find('/');
            const std::string part = path.substr(0, slash);
            engine::GameObject* next = nullptr;
            for (const auto& child : go->children())
                if (child->name() == part) next = child.get();
            if (!next) throw std::runtime_error("no part " + part);
            go = next;
            path = slash == std::string::npos ? "" : path.substr(slash + 1);
        }
        return go->transform();
    };
    return {find("Body/Top/Face").localScale().x, find("Body/Top/Face/FullL").localScale().x,
            find("Body/Top/Face/Jaw/Chin").localScale().x, find("Body/Top").localPosition().y};
}

TEST(HeadArtTest, AHeavyHeadFillsOutItsFaceMoreThanItLiftsOnItsNeck) {
    const Pose lean = PoseAt(0, 100);
    EXPECT_FLOAT_EQ(lean.faceWidth, 1.f);
    EXPECT_FLOAT_EQ(lean.cheekPad, 1.f);
    EXPECT_FLOAT_EQ(lean.chin, 1.f);
    EXPECT_FLOAT_EQ(lean.lift, 0.f);

    const Pose half = PoseAt(40, 100), heavy = PoseAt(100, 100);
    EXPECT_GT(half.faceWidth, 1.1f);
    EXPECT_GT(heavy.faceWidth, half.faceWidth);
    EXPECT_GE(heavy.faceWidth, 1.25f) << "the face widens";
    EXPECT_GE(heavy.cheekPad, 1.5f) << "the cheeks fill out";
    EXPECT_GE(heavy.chin, 1.25f) << "a fuller chin";
    // The skull is 1.24 units across: the face gains more width than the head gains height.
    EXPECT_LT(heavy.lift, (heavy.faceWidth - 1.f) * 1.24f) << "no periscope";
}

}  // namespace
