/*
 * Runs the whole head view in a headless scene: bites go in, and the tests read back weight,
 * progress reports, poison ticks, animator state and feedback play counts. The fixture wires the
 * head by its setters, binds levels and settings in a container and injects the scene before the
 * first frame, because the head connects its parts when it starts. The first frame starts it; from
 * then on a step of play is an engine frame followed by OnUpdate. Progress listeners added after
 * that start are not called.
 */
#include <gtest/gtest.h>

#include <cmath>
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
#include "game/world/EdibleFood.h"
#include "game/world/PoisonedFood.h"

using namespace chowline;

namespace {

// One authored feedback bundle on a child of the head: a sound and, optionally, a vibration.
struct Bundle {
    engine::FeedbackPlayer* player;
    engine::SoundFeedback* sound;
    // Null when the bundle was made without a vibration.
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
        // Both bindings must exist by now: the injection hands them to the head that is already in
        // the scene.
        container.InjectScene();
        // Subscribed before the first frame, since the progress model passes its reports only to
        // listeners it finds at start.
        head.ProgressChanged.Subscribe([this](float percent, int value) {
            progress.push_back({percent, value});
        });
        head.PoisonTick.Subscribe([this](float share, int seconds) { ticks.push_back({share, seconds}); });
    }

    EdibleFood& Food(int weight) {
        auto& food = engine.scene().CreateObject("Food").AddComponent<EdibleFood>();
        food.SetWeight(weight);
        return food;
    }
    PoisonedFood& Poison(float affectTime) {
        auto& poison = engine.scene().CreateObject("Poison").AddComponent<PoisonedFood>();
        poison.SetAffectTime(affectTime);
        return poison;
    }
    // One frame of play: the engine's, then the game session's call.
    void Play(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            engine.Frame();
            head.OnUpdate();
        }
    }

    Bundle MakeBundle(const char* name, bool withHaptics) {
        auto& player =
            engine.scene().CreateObject(name, &headObject.transform()).AddComponent<engine::FeedbackPlayer>();
        // Added before the vibration, so it is the front effect of the player.
        auto& sound = player.Add<engine::SoundFeedback>(engine::SoundId::Bite);
        return {&player, &sound, withHaptics ? &player.Add<engine::HapticFeedback>() : nullptr};
    }

    // The members are built in this order and depend on it: the bundles need `engine` and
    // `headObject`, the head joins the same object, and the container takes the scene. The
    // constructor body then wires them. A frame lasts 1/60 second.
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

    struct Report {
        float share;
        int value;
        bool operator==(const Report& o) const {
            // The share is a quotient of floats, so it is compared with a tolerance.
            return std::abs(share - o.share) < 1e-6f && value == o.value;
        }
    };
    std::vector<Report> progress;  // ProgressChanged, subscribed during composition
    std::vector<Report> ticks;     // PoisonTick, subscribed during composition
};

TEST_F(HeadViewTest, AGoodBiteWhilePoisonedAddsNothingButStillPlaysItsBundleAndAnimations) {
    Play();
    head.PoisonedBy(Poison(5.f));
    Play(30);
    head.Eat(Food(10));
    EXPECT_EQ(head.Weight(), 0);
    EXPECT_TRUE(progress.empty());
    EXPECT_EQ(good.sound->playCount(), 1);
    EXPECT_EQ(animator.CurrentState(0), "ClosingMouth");
    EXPECT_FLOAT_EQ(animator.NormalizedTime(0), 0.f);  // restarted by this bite
    EXPECT_EQ(animator.CurrentState(3), "Joy");        // replaces the poisoning's frown

    // With the 30 frames before, 330 frames or 5.5 seconds have gone by since the poisoned bite.
    Play(5 * 60);  // the poison is over: good food counts again
    head.Eat(Food(10));
    EXPECT_EQ(head.Weight(), 10);
    EXPECT_EQ(progress, (std::vector<Report>{{0.1f, 10}}));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(5), 0.1f);
}

TEST_F(HeadViewTest, APoisonedBiteDropsToTheLastStageAndASecondOneKeepsWeightAndEndTime) {
    Play();
    // The first level's stage size is 100 / 5 = 20, so the poisoned bite takes 57 down to 40.
    head.Eat(Food(57));
    progress.clear();
    head.PoisonedBy(Poison(5.f));
    const float poisonedAt = engine.clock().time();
    EXPECT_EQ(progress, (std::vector<Report>{{0.4f, 40}}));
    EXPECT_FLOAT_EQ(animator.GetLayerWeight(5), 0.4f);
    EXPECT_EQ(animator.CurrentState(3), "Frown");
    EXPECT_EQ(animator.CurrentState(2), "Disgust");
    Play();
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_EQ(ticks[0].value, 5);
    // One frame of 1/60 second out of 5 seconds is 1/300 of the countdown.
    EXPECT_NEAR(ticks[0].share, 1.f - 1.f / 300, 1e-5f);

    Play(120);
    // About two seconds in. The weight already is a multiple of 20, so nothing drops and no
    // progress is reported; a restart would move the end to about seven seconds.
    head.PoisonedBy(Poison(5.f));
    EXPECT_EQ(head.Weight(), 40);
    EXPECT_EQ(progress.size(), 1u);
    EXPECT_EQ(bad.sound->playCount(), 2);  // the bundle plays on every poisoned bite

    // The countdown ends in the first frame past the first bite's end time: not lengthened.
    float before = engine.clock().time();
    // `before` keeps the clock from ahead of the latest frame, so after the loop the end time is
    // proven to lie between two neighbouring frames. The bound of six seconds stops the loop if
    // the countdown goes on.
    while (ticks.back().share > 0.f) {
        before = engine.clock().time();
        Play();
        ASSERT_LT(engine.clock().time(), poisonedAt + 6.f) << "the countdown was restarted";
    }
    EXPECT_LE(before, poisonedAt + 5.f);
    EXPECT_GT(engine.clock().time(), poisonedAt + 5.f);
    EXPECT_LT(ticks.back().value, 0);
    const size_t count = ticks.size();
    Play(10);
    EXPECT_EQ(ticks.size(), count);
}

TEST_F(HeadViewTest, ALatePoisonTickSubscriberHearsOnlyTheNextPoisoning) {
    Play();
    head.PoisonedBy(Poison(1.f));
    Play();
    std::vector<int> late;
    // Added while a poison runs: this countdown keeps the listeners it had, and the new one counts
    // from the next.
    head.PoisonTick.Subscribe([&](float, int seconds) { late.push_back(seconds); });
    Play(70);
    EXPECT_TRUE(late.empty());
    EXPECT_LT(ticks.back().share, 0.f);  // that poison is over

    head.PoisonedBy(Poison(1.f));
    Play();
    EXPECT_EQ(late, (std::vector<int>{1}));
}

TEST_F(HeadViewTest, TheProgressModelCallsOnlyTheSubscribersOfStartTime) {
    // Starts the head, so the listeners below come too late for the model.
    Play();
    std::vector<std::string> late;
    head.ProgressChanged.Subscribe([&](float, int) { late.push_back("progress"); });
    head.CompleteStage.Subscribe([&](int) { late.push_back("stage"); });
    head.CompleteProgress.Subscribe([&](int) { late.push_back("complete"); });

    head.SetCurrentLevel(1);  // target 50: the injected levels are the ones used
    head.Eat(Food(10));
    head.Eat(Food(45));
    // 10 / 50 = 0.2; then 10 + 45 = 55 is held at the target of 50.
    EXPECT_EQ(progress, (std::vector<Report>{{0.2f, 10}, {1.f, 50}}));
    EXPECT_TRUE(late.empty());
}

TEST_F(HeadViewTest, ToCenterMovesWorldXToZeroIn0_2Seconds) {
    headObject.transform().SetPosition({0.7f, 0.3f, -1.5f});
    Play();
    head.ToCenter();
    // 0.2 seconds are 12 frames: after 11 the head is still on its way, and the next one lands it
    // exactly on 0 with y and z kept.
    engine.RunFrames(11);
    EXPECT_GT(headObject.transform().position().x, 0.f);
    engine.Frame();
    EXPECT_EQ(headObject.transform().position(), glm::vec3(0.f, 0.3f, -1.5f));
}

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
    // Still on, because the head was given only the sound of this bundle.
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
    // Two equal taps: the speed is set from the base, 1.5 * 3 = 4.5, and not multiplied twice,
    // while the bundle plays twice.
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
    // Only the player is unset; the sound is still handed over, and a tap then plays nothing
    // instead of failing.
    head.SetMultiplyFeedback(nullptr, *multiply.sound);
    engine.Frame();
    head.OnEnterMultiplierState();
    EXPECT_NO_THROW(head.DoMultiplierAnimation(1.f));
    EXPECT_EQ(multiply.sound->playCount(), 0);

    auto& other = engine.scene().CreateObject("OtherHead").AddComponent<HeadView>();
    other.SetAnimator(animator);
    // This head was created after the scene was injected, so it is injected by itself.
    container.InjectGameObject(other.gameObject());
    try {
        // Called directly, so the exception arrives here rather than during a frame. The message
        // must name the missing member.
        other.Start();
        FAIL() << "a head without its sound effects started";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("_goodFeedbackSound"), std::string::npos) << e.what();
    }
}

}  // namespace
