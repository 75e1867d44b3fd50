// Pauses, Esc and holds at the edges of the play phase, through the real game with the built-in
// player reaching the target: nothing pauses the play panel's slide-out into the bonus phase, Esc
// does what the pause button does where it is shown, and a hold begun before play listens leaves
// the re-centred head where it is.
#include <gtest/gtest.h>

#include <algorithm>

#include "PlayedGame.h"
#include "engine/ui/RectTransform.h"
#include "game/states/CompleteState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/states/StartupState.h"
#include "game/ui/ButtonMarkers.h"
#include "game/world/Game.h"

namespace {

using namespace played;
using namespace chowline;

play::RunOptions Autoplay() {
    play::RunOptions options;
    options.autoplay = true;
    return options;
}

// Plays with the built-in player until the target weight moves the game to the bonus phase.
void ToTheTarget(PlayedGame& game) {
    ASSERT_TRUE(game.RunUntil([&] { return game.Is<MultiplierState>(); }));
}

// The centre of the play panel's pause button as drawn now, in window pixels.
glm::vec2 PauseButtonNow(PlayedGame& game) {
    auto* button = game.content().gameScreen().gameObject().GetComponentInChildren<PauseMenuButton>(true);
    const engine::PixelRect r = button->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

TEST(LevelFlowTest, NoPressInThePlaySlideOutPausesTheWayIntoTheBonusOrMovesItsTimes) {
    // The bonus phase's request is the last frame ToTheTarget ran; the play panel, pause button and
    // all, slides out over the next 15 frames and is gone in the 16th.
    long resultAfter = 0;  // frames from the target to the result, undisturbed
    {
        PlayedGame game(Autoplay());
        ToTheTarget(game);
        const long target = game.frame();
        ASSERT_TRUE(game.RunUntil([&] { return game.Is<CompleteState>(); }));
        resultAfter = game.frame() - target;
    }
    enum class Press { Tap, HoldThenLift, Esc };
    int fingerPresses = 0;
    for (Press press : {Press::Tap, Press::HoldThenLift, Press::Esc}) {
        for (int slideFrame = 1; slideFrame <= 16; ++slideFrame) {
            SCOPED_TRACE(::testing::Message() << (press == Press::Tap            ? "a tap"
                                                  : press == Press::HoldThenLift ? "a press, released later"
                                                                                 : "Esc")
                                              << " in frame " << slideFrame << " of the slide-out");
            PlayedGame game(Autoplay());
            ToTheTarget(game);
            const long target = game.frame();
            const size_t soundsBefore = game.sounds().size();
            game.Frames(slideFrame - 1);
            // A finger presses the button where it is drawn now, while any of it is on the screen.
            const glm::vec2 at = PauseButtonNow(game);
            if (press != Press::Esc &&
                (at.x < 0.f || at.x >= static_cast<float>(engine::Engine::Get().platform().ScreenSize().x)))
                continue;
            if (press != Press::Esc) ++fingerPresses;
            if (press == Press::Tap) game.Tap(at);
            if (press == Press::HoldThenLift) game.Hold(at);
            if (press == Press::Esc) game.Key(engine::Key::Escape);
            game.Frames(3);
            game.Lift();
            ASSERT_TRUE(game.RunUntil([&] { return game.Is<CompleteState>() || game.Is<PauseState>(); }));
            ASSERT_FALSE(game.Is<PauseState>())
                << "paused " << game.frame() - target << " frames after the target";
            EXPECT_EQ(game.frame() - target, resultAfter);
            EXPECT_EQ(std::count(game.sounds().begin() + static_cast<std::ptrdiff_t>(soundsBefore),
                                 game.sounds().end(), engine::SoundId::ButtonClick),
                      0)
                << "the locked button clicked";
            if (slideFrame != 16) continue;

            // The next level's pause button works again.
            ASSERT_TRUE(game.RunUntil(
                [&] { return game.Is<PlayState>() && game.content().game().FakeLevel() == 1; }));
            game.Frames(30);
            game.Tap(PauseButton);
            game.Frames(1);
            EXPECT_TRUE(game.Is<PauseState>());
        }
    }
    EXPECT_GE(fingerPresses, 4) << "the button left the screen before a finger could press it";
}

TEST(LevelFlowTest, EscDoesWhatThePauseButtonDoesWhereItIsShown) {
    struct Case {
        const char* when;
        int framesAfterTarget;  // -1: during play, before the target
        bool pauses;
    } cases[] = {
        {"during play", -1, true},
        {"as the play panel slides out after the target", 5, false},
        {"in the bonus phase, the play panel gone", 40, false},
        {"in the result phase", 15 + 420 + 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        PlayedGame game(Autoplay());
        if (c.framesAfterTarget < 0) {
            ASSERT_TRUE(game.RunUntil([&] { return game.Is<PlayState>() && game.frame() > 120; }));
        } else {
            ToTheTarget(game);
            game.Frames(c.framesAfterTarget);
        }
        const bool wasResult = game.Is<CompleteState>();
        game.Key(engine::Key::Escape);
        game.Frames(1);
        EXPECT_EQ(game.Is<PauseState>(), c.pauses);
        if (!c.pauses) {
            EXPECT_EQ(game.Is<CompleteState>(), wasResult);
            continue;
        }
        // With the menu up, Esc is its continue button.
        game.Frames(30);
        game.Key(engine::Key::Escape);
        game.Frames(1);
        EXPECT_TRUE(game.Is<PlayState>());
    }
}

TEST(LevelFlowTest, AStillHoldBegunBeforeTheNextLevelsPlayListensLeavesTheCentredHeadWhereItIs) {
    PlayedGame game(Autoplay());
    ToTheTarget(game);  // the built-in player's holds steered the head; the bonus phase centres it
    ASSERT_TRUE(
        game.RunUntil([&] { return game.Is<StartupState>() && game.content().game().FakeLevel() == 1; }));
    ASSERT_TRUE(game.RunUntil([&] { return game.Is<PlayState>(); }));  // its slide-in: not listening yet
    const float centred = game.HeadX();
    game.Hold(FieldPoint);  // held still from here on, over the autoplayer's own input
    game.Frames(30);        // play listens after 15 frames
    EXPECT_FLOAT_EQ(game.HeadX(), centred);
    game.Hold(FieldPoint + glm::vec2(30, 0));  // and a drag still steers from there
    game.Frames(2);
    EXPECT_GT(game.HeadX(), centred + 0.1f);
    game.Lift();
    game.Frames(1);
}

}  // namespace
