/*
 * Checks that one play call on a player reaches its active effects, and that frames age particle
 * bursts. The player sits on a child object; sounds and vibrations are recorded by the headless
 * platform, while bursts are kept in the particle effect and expire as engine.Frame runs.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/HapticFeedback.h"
#include "engine/feedback/ParticleFeedback.h"
#include "engine/feedback/SoundFeedback.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using namespace engine;

namespace {

class FeedbackPlayerTest : public ::testing::Test {
protected:
    // The second value makes each frame last 0.25 seconds, so a 0.5-second burst lives for two
    // frames.
    HeadlessPlatform platform{{}, 0.25f};
    Engine engine{platform, 1};
    GameObject& holder = engine.scene().CreateObject("Holder");
    GameObject& mouth = engine.scene().CreateObject("Mouth", &holder.transform());
    FeedbackPlayer& player = mouth.AddComponent<FeedbackPlayer>();
};

TEST_F(FeedbackPlayerTest, PlaysOnlyActiveEffectsOnThePlatform) {
    auto& bite = player.Add<SoundFeedback>(SoundId::Bite);
    auto& haptics = player.Add<HapticFeedback>();
    auto& tap = player.Add<SoundFeedback>(SoundId::Tap);
    tap.Active = false;
    // Two sound effects are present, and the look-up gives the first one added; a type that is
    // missing gives null.
    EXPECT_EQ(player.Get<SoundFeedback>(), &bite);
    EXPECT_EQ(player.Get<ParticleFeedback>(), nullptr);

    player.PlayFeedbacks();
    player.PlayFeedbacks();
    EXPECT_EQ(platform.Sounds(), (std::vector<SoundId>{SoundId::Bite, SoundId::Bite}));
    EXPECT_EQ(platform.Vibrations(), 2);
    EXPECT_EQ(tap.playCount(), 0);

    tap.Active = true;
    haptics.Active = false;
    player.PlayFeedbacks();
    EXPECT_EQ(platform.Sounds(),
              (std::vector<SoundId>{SoundId::Bite, SoundId::Bite, SoundId::Bite, SoundId::Tap}));
    EXPECT_EQ(platform.Vibrations(), 2);
    EXPECT_EQ(bite.playCount(), 3);
    EXPECT_EQ(haptics.playCount(), 2);
    EXPECT_EQ(tap.playCount(), 1);
}

TEST_F(FeedbackPlayerTest, ParticleBurstsStartAtTheOriginAndAgeOut) {
    holder.transform().SetPosition({1.f, 2.f, 0.f});
    mouth.transform().SetLocalPosition({0.f, 0.5f, 3.f});
    auto& particles = player.Add<ParticleFeedback>(12, glm::vec4(1.f, 0.5f, 0.f, 1.f), 0.5f);

    player.PlayFeedbacks();
    ASSERT_EQ(particles.bursts().size(), 1u);
    EXPECT_EQ(particles.bursts()[0].count, 12);
    EXPECT_EQ(particles.bursts()[0].colour, glm::vec4(1.f, 0.5f, 0.f, 1.f));
    // World position of the player's object: holder (1, 2, 0) plus the local offset (0, 0.5, 3).
    EXPECT_EQ(particles.bursts()[0].position, glm::vec3(1.f, 2.5f, 3.f));
    engine.Frame();
    EXPECT_FLOAT_EQ(particles.bursts()[0].age, 0.25f);

    player.PlayFeedbacks();
    // Ages go to 0.5 and 0.25: reaching the lifetime exactly is enough to be removed, so the
    // second burst is left.
    engine.Frame();  // the first burst reaches its lifetime
    ASSERT_EQ(particles.bursts().size(), 1u);
    EXPECT_FLOAT_EQ(particles.bursts()[0].age, 0.25f);

    particles.Active = false;  // switched off: no new bursts, but the live one still ages out
    player.PlayFeedbacks();
    engine.Frame();
    EXPECT_TRUE(particles.bursts().empty());

    particles.Active = true;
    // Three plays beyond the limit leave the list at its cap.
    for (size_t i = 0; i < ParticleFeedback::MaxBursts + 3; ++i) player.PlayFeedbacks();
    EXPECT_EQ(particles.bursts().size(), ParticleFeedback::MaxBursts);
}

}  // namespace
