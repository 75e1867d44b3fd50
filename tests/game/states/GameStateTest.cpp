/*
 * Tests the real game screen's state: which panel each entry, button click and head event leads
 * to, and what is reset between levels. Entering the game starts the startup panel, which passes
 * on to play by itself once frames run. The fixture records the panel switches, so tests can check
 * their order and number as well as the current panel. Switches take effect at once, but a panel's
 * exit work follows its slide-out.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/app/AudioEvent.h"
#include "game/app/Events.h"
#include "game/states/StatesFixture.h"

using namespace states_test;

namespace {

class GameStateTest : public StatesTest {
protected:
    void SetUp() override {
        // Subscribed before a test enters the game, so the first switch, whose source is null, is
        // recorded too.
        screen->States().StateChanged.Subscribe(
            [this](GameLoopState* from, GameLoopState* to) { switches.emplace_back(from, to); });
    }
    std::vector<std::pair<GameLoopState*, GameLoopState*>> switches;
};

TEST_F(GameStateTest, TheFirstEntryEntersStartupAloneAndALaterOneExitsTheStateLeftOver) {
    // The true argument makes the search include inactive panels, without which hidden ones would
    // be missed.
    for (GameLoopState* panel : screen->gameObject().GetComponentsInChildren<GameLoopState>(true))
        EXPECT_FALSE(panel->gameObject().activeSelf()) << panel->gameObject().name();
    EXPECT_EQ(Current(), nullptr);

    EnterGame();
    EXPECT_TRUE(screen->gameObject().activeSelf());
    using Switches = decltype(switches);
    EXPECT_EQ(switches, (Switches{{nullptr, &Panel<StartupState>()}}));
    Frames(30);
    ASSERT_EQ(Current(), &Panel<PlayState>());

    const size_t idle = input->PositionChange.Count() - 1;  // less play's own drag handler
    EnterGame();                                            // the next level
    using Switch = std::pair<GameLoopState*, GameLoopState*>;
    EXPECT_EQ(switches.back(), Switch(&Panel<PlayState>(), &Panel<StartupState>()));
    // One frame short of the 15-frame slide-out, so play is still visible and its drag handler
    // still subscribed.
    Frames(14);
    EXPECT_TRUE(Panel<PlayState>().gameObject().activeSelf());  // sliding out
    EXPECT_EQ(input->PositionChange.Count(), idle + 1);
    Frames(1);  // play's exit work, then the new level's startup passes on to play again
    // Play is current again here, yet the count is back at idle: the old handler has gone and the
    // new entry has not added its own. The four switches are null to startup, startup to play,
    // play to startup, startup to play.
    EXPECT_EQ(input->PositionChange.Count(), idle);
    EXPECT_EQ(switches.back(), Switch(&Panel<StartupState>(), &Panel<PlayState>()));
    EXPECT_EQ(switches.size(), 4u);
}

TEST_F(GameStateTest, EachGameButtonCarriesExactlyOneBehaviourAfterEveryEntry) {
    EnterGame();
    Frames(30);
    EnterGame();  // a second entry must not add a second set of listeners
    int sounds = 0;
    auto listener = Events::AddListener<AudioEvent>([&](engine::Object*, const AudioEvent&) { ++sounds; });
    struct Case {
        const char* name;
        std::function<void()> click;
        GameLoopState* expected;
        bool switches;
    };
    // The cases form one sequence, each starting from the state the previous one left: pause, back
    // to play, a startup click that changes nothing, then the end.
    const Case cases[] = {
        {"pause", [&] { ButtonOf<PauseMenuButton>().Hit(); }, &Panel<PauseState>(), true},
        {"continue", [&] { ButtonOf<ContinueGameButton>().Hit(); }, &Panel<PlayState>(), true},
        {"startup during play", [&] { ButtonOf<StartupGameButton>().Hit(); }, &Panel<PlayState>(), false},
        {"exit", [&] { ButtonOf<ExitGameButton>().Hit(); }, &Panel<EndState>(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds = 0;
        const size_t before = switches.size();
        c.click();
        // A listener added twice would play two sounds for one click.
        EXPECT_EQ(sounds, 1);
        EXPECT_EQ(Current(), c.expected);
        EXPECT_EQ(switches.size(), before + (c.switches ? 1u : 0u));
    }
    // The listener refers to a local counter, so it must not outlive this test.
    Events::RemoveListener(listener);
}

TEST(GameStateCompletion, TheTargetReachedMovesToTheBonusPhaseFromAnyState) {
    struct Case {
        const char* name;
        std::function<void(GameWorld&)> reach;
    };
    const Case cases[] = {
        {"startup", [](GameWorld&) {}},
        {"play", [](GameWorld& w) { w.Frames(30); }},
        {"pause", [](GameWorld& w) { w.Frames(30), w.ButtonOf<PauseMenuButton>().Hit(), w.Frames(20); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld w;
        w.EnterGame();
        c.reach(w);
        // Shows that the bonus phase was not reached earlier, so the event below is what causes
        // the switch.
        ASSERT_NE(w.Current(), &w.Panel<MultiplierState>());
        w.head->CompleteProgress.Invoke(100);
        EXPECT_EQ(w.Current(), &w.Panel<MultiplierState>());
    }
}

TEST_F(GameStateTest, EveryEntryResetsTheWidgetsAndTheHeadFeedsThem) {
    auto& progress = *screen->gameObject().GetComponentInChildren<ProgressWidget>(true);
    auto& poison = *screen->gameObject().GetComponentInChildren<PoisonWidget>(true);
    for (int level = 0; level < 2; ++level) {
        SCOPED_TRACE(level);
        // Half-filled values are put in before each entry, so the zeros checked afterwards can
        // come only from the reset.
        progress.Format(0.5f, 50);
        poison.Format(0.5f, 3);
        EnterGame();
        EXPECT_FLOAT_EQ(progress._slider->value(), 0.f);
        EXPECT_EQ(progress._pointValue->text(), "0 kg");
        EXPECT_FALSE(poison.gameObject().activeSelf());

        Frames(30);
        head->Eat(Food(10));
        EXPECT_EQ(progress._pointValue->text(), "10 kg");
        // 10 kg fills a tenth of the slider, which matches a target of 100 kg.
        EXPECT_FLOAT_EQ(progress._slider->value(), 0.1f);
        head->PoisonTick.Invoke(0.5f, 3);
        EXPECT_TRUE(poison.gameObject().activeSelf());
        EXPECT_EQ(poison._pointValue->text(), "Poison: 3");
    }
}

}  // namespace
