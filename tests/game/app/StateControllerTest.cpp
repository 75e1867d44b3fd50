/*
 * Checks the controller that switches an application between registered states by class. The tests
 * register states with PushState, switch with ExecuteState, and compare a shared journal of enter
 * and exit lines, which proves both the calls and their order. The recorded order is exit of the
 * old state, then enter of the new one with the old as its route. Hooks on the recording state let
 * a test switch again or throw from within those calls.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/app/StateController.h"

using namespace chowline;

namespace {

using Journal = std::vector<std::string>;

// Writes "<name>.enter(<route>)" and "<name>.exit" to the journal; `onEnter` runs inside EnterState.
struct Recorder : IApplicationState {
    Recorder(std::string n, Journal& j) : name(std::move(n)), journal(j) {}
    void EnterState(StateController& controller, IApplicationState* routeFrom) override {
        // A cast of a null route gives null, so the first switch is journaled as "null".
        auto* from = dynamic_cast<Recorder*>(routeFrom);
        journal.push_back(name + ".enter(" + (from ? from->name : "null") + ")");
        // Runs after the enter line is written, so lines from a nested switch follow it.
        if (onEnter) onEnter(controller);
    }
    void ExitState() override {
        journal.push_back(name + ".exit");
        // Thrown after the line is written: the journal shows the attempt even if the switch
        // fails.
        if (failExit) throw std::runtime_error("exit failed");
    }
    std::string name;
    Journal& journal;
    std::function<void(StateController&)> onEnter;
    bool failExit = false;
};
struct Loading : Recorder {
    using Recorder::Recorder;
};
struct Menu : Recorder {
    using Recorder::Recorder;
};
struct Game : Recorder {
    using Recorder::Recorder;
};
struct BonusGame : Game {
    using Game::Game;
};

class StateControllerTest : public ::testing::Test {
protected:
    // Declared before the states because they keep a reference to it.
    Journal journal;
    StateController controller;
    Menu menu{"menu", journal};
    Game game{"game", journal};
};

TEST_F(StateControllerTest, SwitchesByClassPassingTheRoute) {
    controller.PushState(menu).PushState(game);
    controller.ExecuteState<Menu>();
    controller.ExecuteState<Menu>();  // already current: nothing
    controller.ExecuteState<Game>();
    EXPECT_EQ(journal, (Journal{"menu.enter(null)", "menu.exit", "game.enter(menu)"}));
    EXPECT_EQ(controller.CurrentState(), &game);
}

TEST_F(StateControllerTest, EnterStateMaySwitchOnAtOnce) {
    menu.onEnter = [&](StateController& c) {
        c.ExecuteState<Game>();
        journal.push_back("menu.enter returns");
    };
    controller.PushState(menu).PushState(game);
    controller.SetCurrentState(&game);
    journal.clear();

    controller.ExecuteState<Menu>();  // the end of a level: back through the menu into the game
    // The nested switch finishes before the outer EnterState returns, and the outer one must not
    // put `menu` back as current afterwards.
    EXPECT_EQ(journal, (Journal{"game.exit", "menu.enter(game)", "menu.exit", "game.enter(menu)",
                                "menu.enter returns"}));
    EXPECT_EQ(controller.CurrentState(), &game);
}

TEST_F(StateControllerTest, CloseCurrentExitsButKeepsTheStateCurrent) {
    controller.PushState(menu).PushState(game);
    controller.ExecuteState<Menu>();
    controller.CloseCurrent();
    EXPECT_EQ(controller.CurrentState(), &menu);
    controller.ExecuteState<Menu>();
    controller.ExecuteState<Game>();
    // The first exit comes from CloseCurrent and the second from the switch to `game`; executing
    // Menu in between did nothing because it was still current.
    EXPECT_EQ(journal, (Journal{"menu.enter(null)", "menu.exit", "menu.exit", "game.enter(menu)"}));
}

TEST_F(StateControllerTest, MatchesDerivedClassesAndRegistersAStateOnce) {
    BonusGame bonus{"bonus", journal};
    controller.PushState(menu).PushState(bonus).PushState(bonus).PushState(menu);
    EXPECT_EQ(controller.StateCount(), 2u);
    // The fixture's `game` is not registered here, so only the derived `bonus` can match.
    controller.ExecuteState<Game>();
    EXPECT_EQ(controller.CurrentState(), &bonus);
}

TEST_F(StateControllerTest, UnregisteredClassRaisesTheSequenceSearchError) {
    controller.PushState(menu);
    controller.ExecuteState<Menu>();
    try {
        controller.ExecuteState<Loading>();
        ADD_FAILURE() << "no error";
    } catch (const SequenceSearchError& e) {
        EXPECT_STREQ(e.what(), "Sequence contains no matching element");
    }
    EXPECT_EQ(controller.CurrentState(), &menu);
    // No "menu.exit": the search fails before the current state is left.
    EXPECT_EQ(journal, (Journal{"menu.enter(null)"}));
}

TEST_F(StateControllerTest, ErrorsInExitKeepTheOldStateAndInEnterLeaveTheNewOneCurrent) {
    controller.PushState(menu).PushState(game);
    controller.ExecuteState<Menu>();
    menu.failExit = true;
    // Exit fails before the change of state, so `game` is not entered and a retry starts from
    // `menu` again.
    EXPECT_THROW(controller.ExecuteState<Game>(), std::runtime_error);
    EXPECT_EQ(controller.CurrentState(), &menu);

    menu.failExit = false;
    game.onEnter = [](StateController&) { throw std::runtime_error("enter failed"); };
    EXPECT_THROW(controller.ExecuteState<Game>(), std::runtime_error);
    EXPECT_EQ(controller.CurrentState(), &game);
}

// A screen state is a scene component; once the scene destroys it the controller must not call it.
struct ScreenState : engine::Component, Recorder {
    using Recorder::Recorder;
};

TEST_F(StateControllerTest, DestroyedScreenStatesAreGone) {
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 1};
    auto& object = engine.scene().CreateObject("screen");
    auto& screen = object.AddComponent<ScreenState>("screen", journal);
    controller.PushState(screen).PushState(game);
    controller.ExecuteState<ScreenState>();
    engine.scene().DestroyImmediate(object);

    EXPECT_EQ(controller.CurrentState(), nullptr);
    EXPECT_THROW(controller.ExecuteState<ScreenState>(), SequenceSearchError);
    controller.ExecuteState<Game>();
    // No "screen.exit", and the route is null: the destroyed state is neither called nor passed
    // on.
    EXPECT_EQ(journal, (Journal{"screen.enter(null)", "game.enter(null)"}));
}

}  // namespace
