// Pauses, Esc and holds at the edges of the play phase, through the real game with the built-in
// player reaching the target: a pause in the play panel's slide-out cannot cut the next level
// short, Esc does what the pause button does where it is shown, and a hold begun before play
// listens leaves the re-centred head where it is.
#include <gtest/gtest.h>

#include "PlayedGame.h"
#include "game/states/CompleteState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/states/StartupState.h"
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

TEST(LevelFlowTest, APauseInThePlaySlideOutThenEndLevelLeavesTheNextLevelItsWholePlay) {
    PlayedGame game(Autoplay());
    ToTheTarget(game);
    game.Tap(PauseButton);  // the play panel slides out for 0.25 s: its pause button still works
    game.Frames(1);
    ASSERT_TRUE(game.Is<PauseState>());
    game.Frames(30);
    game.Tap(EndLevelButton);
    ASSERT_TRUE(game.RunUntil([&] { return game.Is<PlayState>(); }));
    ASSERT_EQ(game.content().game().FakeLevel(), 1);

    // The old bonus phase's 7 s would have run out about 6.5 s into the new level's play.
    const long playFrom = game.frame();
    while (game.frame() < playFrom + 9 * 60) {
        ASSERT_TRUE(game.Frame());
        ASSERT_FALSE(game.Is<CompleteState>())
            << "level 2 was cut short after " << (game.frame() - playFrom) / 60.f << " s of play";
    }
    EXPECT_TRUE(game.Is<PlayState>());
    EXPECT_LT(game.content().head().Weight(), 60) << "level 2 plays on towards its own target";
}

TEST(LevelFlowTest, EscDoesWhatThePauseButtonDoesWhereItIsShown) {
    struct Case {
        const char* when;
        int framesAfterTarget;  // -1: during play, before the target
        bool pauses;
    } cases[] = {
        {"during play", -1, true},
        {"as the play panel slides out after the target", 5, true},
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
