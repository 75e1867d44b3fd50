// Steering after a pause made while the start-up hint shows, through the real game: whichever way
// the menu was opened and closed, and whatever the finger did meanwhile, the next drag steers.
#include <gtest/gtest.h>

#include <functional>

#include "PlayedGame.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"

namespace {

using namespace played;
using namespace chowline;

// Each case plays a fresh PlayedGame past frame 60, runs one script of presses that pauses and
// continues, and then makes the same short drag. The head's x is read before and after that drag,
// so input left stuck by the script shows up as a head that stood still. A script only has to
// leave the game playing or on its way back.
constexpr const char* Hint = StartupHint;

TEST(SteeringAfterPauseTest, TheNextDragSteersHoweverThePauseWasMadeWhileTheHintShows) {
    struct Case {
        const char* how;
        std::function<void(PlayedGame&)> pauseAndContinue;
    } cases[] = {
        {"taps on pause and continue",
         [](PlayedGame& g) {
             g.Tap(PauseButton);
             g.Frames(40);
             g.Tap(ContinueButton);
         }},
        {"clicks pressed and released in later frames",
         [](PlayedGame& g) {
             g.Hold(PauseButton);
             g.Frames(6);
             g.Lift();
             g.Frames(40);
             g.Hold(ContinueButton);
             g.Frames(6);
             g.Lift();
         }},
        {"Esc twice, quickly",
         [](PlayedGame& g) {
             g.Key(engine::Key::Escape);
             g.Frames(3);
             g.Key(engine::Key::Escape);
         }},
        {"Esc while dragging, released during the pause, Esc again",
         [](PlayedGame& g) {
             g.Hold(FieldPoint);
             g.Frames(5);
             // A second Hold with no Lift between moves the same press 40 to the left, so Esc
             // lands in the middle of a drag.
             g.Hold(FieldPoint + glm::vec2(-40, 0));
             g.Frames(2);
             g.Key(engine::Key::Escape);
             g.Frames(30);
             g.Lift();
             g.Frames(10);
             g.Key(engine::Key::Escape);
         }},
        {"a hold on the hint through the pause, released over it as the menu slides in",
         [](PlayedGame& g) {
             g.Hold(Hint);
             g.Frames(3);
             g.Key(engine::Key::Escape);
             g.Frames(1);
             g.Lift();  // the hint is still under the finger: its click asks for play again
             g.Frames(40);
             // The release may already have brought play back, so Continue is tapped only when the
             // menu is still up.
             if (g.Is<PauseState>()) g.Tap(ContinueButton);
         }},
        {"pause, then continue within the menu's slide-in",
         [](PlayedGame& g) {
             g.Tap(PauseButton);
             g.Frames(12);
             g.Tap(ContinueButton);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        PlayedGame game;
        ASSERT_TRUE(
            game.RunUntil([&] { return game.Is<PlayState>() && game.frame() > 60; }));  // the hint shows
        c.pauseAndContinue(game);
        game.Frames(1);
        // A case that does not get back to play in time ends the whole test here, since ASSERT
        // leaves the function; a failed EXPECT below still lets the later cases run.
        ASSERT_TRUE(game.RunUntil([&] { return game.Is<PlayState>(); }, 120));
        game.Frames(20);  // play listens again
        const float before = game.HeadX();
        // Drags towards the middle: a head at x -0.5 is dragged by +40 and one at 0 or more by
        // -40, so a head already near an end still has room to move.
        const float dx = before < 0.f ? 40.f : -40.f;
        game.Hold(FieldPoint);
        game.Frames(3);
        game.Hold(FieldPoint + glm::vec2(dx, 0));
        game.Frames(3);
        game.Lift();
        game.Frames(1);
        EXPECT_GT(std::abs(game.HeadX() - before), 0.2f) << "the drag after the pause did not steer";
    }
}

}  // namespace
