#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/di/Container.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/HapticFeedback.h"
#include "engine/feedback/SoundFeedback.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/MeshRenderer.h"
#include "game/head/HeadTestController.h"
#include "game/head/HeadView.h"
#include "game/settings/GameSettings.h"
#include "game/settings/LevelSettings.h"

using namespace chowline;

namespace {

// One authored feedback bundle on a child of the head: a sound and, optionally, a vibration.
struct Bundle {
    engine::FeedbackPlayer* player;
    engine::SoundFeedback* sound;
    engine::HapticFeedback* haptics;
};

class HeadViewTest : public ::testing::Test {
protected:
    HeadViewTest() {
        animator.SetSpeed(1.5f);  // the base the head's speeds come from
        head.SetAnimator(animator);
        head.SetLowerTeeth(teeth);
        head.SetGoodFeedback(*good.player, *good.sound, *good.haptics);
        head.SetBadFeedback(*bad.player, *bad.sound, *bad.haptics);
        head.SetMultiplyFeedback(*multiply.player, *multiply.sound);
        container.Bind<LevelSettingsArray>().FromValue(
            LoadLevelSettingsFromText(R"([{"_targetWeight": 100, "_progressStages": 5},
                                          {"_targetWeight": 50, "_progressStages": 5}])"));
        container.Bind<GameSettings>().FromInstance(settings);
        container.InjectScene();
    }

    Bundle MakeBundle(const char* name, bool withHaptics) {
        auto& player =
            engine.scene().CreateObject(name, &headObject.transform()).AddComponent<engine::FeedbackPlayer>();
        auto& sound = player.Add<engine::SoundFeedback>(engine::SoundId::Bite);
        return {&player, &sound, withHaptics ? &player.Add<engine::HapticFeedback>() : nullptr};
    }

    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    GameSettings settings{"", true, true, true};
    engine::GameObject& headObject = engine.scene().CreateObject("Head");
    engine::Animator& animator = headObject.AddComponent<engine::Animator>(test::MakeHeadController());
    engine::MeshRenderer& teeth = engine.scene()
                                      .CreateObject("LowerTeeth", &headObject.transform())
                                      .AddComponent<engine::MeshRenderer>();
    Bundle good = MakeBundle("Good", true);
    Bundle bad = MakeBundle("Bad", true);
    Bundle multiply = MakeBundle("Multiply", true);  // its haptics are not the head's to switch
    HeadView& head = headObject.AddComponent<HeadView>();
    engine::di::Container container{engine.scene()};
};

TEST_F(HeadViewTest, SwitchesFollowTheSettingsFromStartOnAndToggleExactlyTheirEffects) {
    settings.SetIsSoundOn(false);  // before the head starts: applied at start
    engine.Frame();
    for (auto* sound : {good.sound, bad.sound, multiply.sound}) EXPECT_FALSE(sound->Active);
    for (auto* haptics : {good.haptics, bad.haptics, multiply.haptics}) EXPECT_TRUE(haptics->Active);

    settings.SetIsSoundOn(true);
    settings.SetIsVibrOn(false);
    for (auto* sound : {good.sound, bad.sound, multiply.sound}) EXPECT_TRUE(sound->Active);
    EXPECT_FALSE(good.haptics->Active);
    EXPECT_FALSE(bad.haptics->Active);
    EXPECT_TRUE(multiply.haptics->Active);

    settings.SetIsMusicOn(false);  // the head plays no music: nothing changes
    for (auto* sound : {good.sound, bad.sound, multiply.sound}) EXPECT_TRUE(sound->Active);
    EXPECT_FALSE(good.haptics->Active);
}

TEST_F(HeadViewTest, BonusPhaseThenLevelEndDriveTheAnimatorTeethAndTapBundle) {
    teeth.SetEnabled(false);
    engine.Frame();
    head.OnEnterMultiplierState();
    EXPECT_TRUE(animator.GetBool("IsMultiplierState"));
    head.DoMultiplierAnimation(10.f);
    head.DoMultiplierAnimation(10.f);
    EXPECT_FLOAT_EQ(animator.speed(), 1.5f * 3.f);
    EXPECT_EQ(multiply.player->feedbacks().front()->playCount(), 2);

    head.OnExitMultiplierState();
    EXPECT_FALSE(animator.GetBool("IsMultiplierState"));
    EXPECT_EQ(animator.GetLayerWeight(4), 1.f);
    EXPECT_EQ(animator.CurrentState(4), "HappyFace");
    EXPECT_TRUE(teeth.enabled());
    EXPECT_FLOAT_EQ(animator.speed(), 1.5f * 3.f);  // the last tap's speed stays until the level is set

    // Setting the same level again still brings the speed back to the base.
    head.SetCurrentLevel(head.CurrentLevel());
    EXPECT_FLOAT_EQ(animator.speed(), 1.5f);

    head.OnExitEndState();
    EXPECT_EQ(animator.GetLayerWeight(4), 0.f);
    EXPECT_FALSE(teeth.enabled());
}

TEST_F(HeadViewTest, UnsetBundlesAreSkippedAndAMissingEffectIsNamedAtStart) {
    head.SetMultiplyFeedback(nullptr, *multiply.sound);
    engine.Frame();
    head.OnEnterMultiplierState();
    EXPECT_NO_THROW(head.DoMultiplierAnimation(1.f));
    EXPECT_EQ(multiply.sound->playCount(), 0);

    auto& other = engine.scene().CreateObject("OtherHead").AddComponent<HeadView>();
    other.SetAnimator(animator);
    container.InjectGameObject(other.gameObject());
    try {
        other.Start();
        FAIL() << "a head without its sound effects started";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("_goodFeedbackSound"), std::string::npos) << e.what();
    }
}

}  // namespace
