// A phone turned sideways: the card over everything, the game paused and still under it, presses
// taken by the card; turned back, the game goes on from its pause menu. Tablets play on sideways.
#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "engine/ui/EventSystem.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/ui/TurnUprightCard.h"

namespace {

using namespace played;
using namespace chowline;

// The first test puts sizes straight to IsSideways, with no game running. The other two start a
// real game and swap the device profile under it, then read the card, the game state and the game
// clock after some frames. The order matters in the phone test: play must be running before the
// turn, the clock is sampled once the pause is in, and that same sample is compared again after
// turning back.
TEST(TurnUprightTest, OnlyPhonesHeldSidewaysAreAskedToTurn) {
    struct Case {
        const char* device;
        glm::ivec2 size;  // device pixels
        float dpi;        // 160 CSS pixels an inch on a touch screen, times the pixel ratio
        bool tablet, sideways;
    } cases[] = {
        {"iPhone SE sideways", {1334, 750}, 320, false, true},
        {"iPhone 13 sideways", {2532, 1170}, 480, false, true},
        {"Pixel 7 sideways", {2402, 1082}, 420, false, true},
        {"Galaxy S9+ sideways", {2961, 1442}, 560, false, true},
        {"iPhone 13 upright", {1170, 2532}, 480, false, false},
        {"iPad Mini sideways", {2048, 1536}, 320, true, false},
        {"a wide window with a short side of 600 CSS pixels", {1600, 600}, 160, false, false},
        {"no screen yet", {0, 0}, 0, false, false},
    };
    // The pixel ratio is dpi / 160, so the iPhone 13's short side is 1170 / (480 / 160) = 390 CSS
    // pixels, against 600 / 1 = 600 for the wide window, which is not asked to turn. The empty
    // screen must give false although its ratio would be 0.
    for (const Case& c : cases)
        EXPECT_EQ(TurnUprightCard::IsSideways(c.size, c.dpi, c.tablet), c.sideways) << c.device;
}

TEST(TurnUprightTest, TurnedSidewaysThePhonePausesUnderTheCardAndTurnedBackItPlaysOn) {
    PlayedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Is<PlayState>(); }));
    g.Frames(30);
    auto& platform = g.platform();
    const engine::DeviceProfile upright = {"upright", {1170, 2532}, 480.f, {0, 0, 1170, 2532}};
    platform.SetDevice(upright);
    g.Frames(5);
    ASSERT_TRUE(g.Is<PlayState>());
    auto cards = engine::Engine::Get().scene().FindObjectsOfType<TurnUprightCard>();
    ASSERT_EQ(cards.size(), 1u);
    const TurnUprightCard& card = *cards.front();
    EXPECT_FALSE(card.shown());

    platform.SetDevice({"sideways", {2532, 1170}, 480.f, {0, 0, 2532, 1170}});
    g.Frames(3);
    EXPECT_TRUE(card.shown());
    EXPECT_TRUE(card.card->activeInHierarchy());
    EXPECT_TRUE(g.Is<PauseState>()) << "the game pauses under the card";
    // Sampled after the pause took hold, so the two readings must be exactly equal: no frame may
    // add even a small step.
    const float still = g.time();
    g.Frames(60);
    EXPECT_EQ(g.time(), still) << "game time moved under the card";
    // The card takes every press on the screen.
    const glm::vec2 centre(1266, 585);
    EXPECT_EQ(engine::ui::EventSystem::ButtonAt(engine::Engine::Get().scene(), centre),
              card.card->GetComponentInChildren<engine::ui::Button>());
    g.Tap(centre);
    g.Frames(5);
    EXPECT_TRUE(g.Is<PauseState>()) << "a press under the card reached the menu";

    platform.SetDevice(upright);
    g.Frames(30);
    EXPECT_FALSE(card.shown());
    EXPECT_FALSE(card.card->activeInHierarchy());
    // The clock moves again although the state is still PauseState, so it is the card that stops
    // time, not the pause menu.
    EXPECT_GT(g.time(), still);
    EXPECT_TRUE(g.Is<PauseState>()) << "the pause menu stays until the player continues";
    g.Tap(ContinueButton);
    EXPECT_TRUE(g.RunUntil([&] { return g.Is<PlayState>(); }, 120));
}

TEST(TurnUprightTest, ATabletPlaysOnSideways) {
    PlayedGame g;
    ASSERT_TRUE(g.RunUntil([&] { return g.Is<PlayState>(); }));
    g.platform().SetDevice({"iPad sideways", {2048, 1536}, 320.f, {0, 0, 2048, 1536}});
    // Read after the swap, so a gain proves that time runs on the sideways screen itself.
    const float before = g.time();
    g.Frames(30);
    EXPECT_TRUE(g.Is<PlayState>());
    EXPECT_GT(g.time(), before);
    EXPECT_FALSE(engine::Engine::Get().scene().FindObjectsOfType<TurnUprightCard>().front()->shown());
}

}  // namespace
