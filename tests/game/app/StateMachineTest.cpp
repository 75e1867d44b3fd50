/*
 * Checks the state machine that picks a registered state by type, leaves the current one and
 * enters the new one. Panels journal their own Enter and Exit, and the fixture adds a line for
 * each StateChanged, so one list shows the order exit, enter, notification. A type without a match
 * raises no error: Execute returns false and the current state stays.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/app/StateMachine.h"

using namespace chowline;

namespace {

using Journal = std::vector<std::string>;

struct Panel : IState {
    Panel(std::string n, Journal& j) : name(std::move(n)), journal(j) {}
    void Enter() override { journal.push_back(name + ".enter"); }
    void Exit() override { journal.push_back(name + ".exit"); }
    std::string name;
    Journal& journal;
};
struct Play : Panel {
    using Panel::Panel;
};
struct FastPlay : Play {
    using Play::Play;
};
struct Pause : Panel {
    using Panel::Panel;
};
struct Unused : Panel {
    using Panel::Panel;
};

class StateMachineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Subscribed before a test registers its states, so the first change, from null, is heard
        // too.
        machine.StateChanged.Subscribe([this](Panel* from, Panel* to) {
            journal.push_back("changed " + (from ? from->name : "null") + "->" + (to ? to->name : "null"));
        });
    }
    Journal journal;
    StateMachine<Panel> machine;
    IStateExecutable<Panel>& executable = machine;  // the face the game-loop states hold
};

TEST_F(StateMachineTest, SwitchesAndReportsOnlyEffectiveChanges) {
    Play play{"play", journal};
    Pause pause{"pause", journal};
    machine.PushState(play).PushState(pause);

    EXPECT_TRUE(executable.Execute<Play>());
    EXPECT_TRUE(executable.Execute<Play>());  // current already: true, and nothing else
    EXPECT_TRUE(executable.Execute<Pause>());
    EXPECT_FALSE(executable.Execute<Unused>());  // not registered: the current state keeps running
    EXPECT_EQ(journal, (Journal{"play.enter", "changed null->play", "play.exit", "pause.enter",
                                "changed play->pause"}));
    EXPECT_EQ(machine.Current(), &pause);
}

TEST_F(StateMachineTest, PicksTheFirstRegisteredStateOfTheTypeOrADerivedType) {
    Pause pause{"pause", journal};
    FastPlay fast{"fast", journal};
    Play first{"first", journal};
    Play second{"second", journal};
    // The second push of `first` comes last and cannot affect a search that stops at the first
    // match; the order that counts is pause, fast, first, second.
    machine.PushState(pause).PushState(fast).PushState(first).PushState(second).PushState(first);

    EXPECT_TRUE(machine.Execute<Play>());
    EXPECT_EQ(machine.Current(), &fast);  // derived from Play, registered before the plain ones
    // Every state here is a Panel, the current `fast` included, yet the search starts from the
    // front and picks `pause`.
    EXPECT_TRUE(machine.Execute<Panel>());
    EXPECT_EQ(machine.Current(), &pause);
    EXPECT_TRUE(machine.Execute<FastPlay>());
    EXPECT_EQ(machine.Current(), &fast);
}

TEST_F(StateMachineTest, FirstMatchWinsAmongStatesOfOneType) {
    Play first{"first", journal};
    Play second{"second", journal};
    Pause pause{"pause", journal};
    machine.PushState(first).PushState(second).PushState(pause);
    machine.Execute<Play>();
    machine.Execute<Pause>();
    // Coming back from `pause` gives `first` again, not the next state of the type.
    machine.Execute<Play>();
    EXPECT_EQ(machine.Current(), &first);
}

struct PanelComponent : engine::Component, Panel {
    using Panel::Panel;
};

TEST_F(StateMachineTest, DestroyedComponentStatesAreSkipped) {
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 1};
    auto& object = engine.scene().CreateObject("panel");
    machine.PushState(object.AddComponent<PanelComponent>("panel", journal));
    EXPECT_TRUE(machine.Execute<PanelComponent>());
    engine.scene().DestroyImmediate(object);
    EXPECT_EQ(machine.Current(), nullptr);
    // The entry was pushed and was current, but a destroyed component no longer matches, so the
    // answer is that of an unregistered type.
    EXPECT_FALSE(machine.Execute<PanelComponent>());
}

}  // namespace
