/*
 * Drives the static event bus through adding, publishing and removing, and checks which handlers
 * run, in which order and for which event class. The handlers write into local vectors captured by
 * reference, so a whole run of calls is compared at once. The bus outlives a test, so each test
 * removes the listeners it added before its locals die; a listener left behind would write through
 * dangling references and spoil the later HasListeners checks.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/app/AudioEvent.h"
#include "game/app/Events.h"
#include "game/app/MusicEvent.h"

using namespace chowline;

namespace {

// Events of this file only, so that the static bus starts empty for them.
struct PingEvent : EventBase {
    int value = 0;
};
// Adds no data; it exists so that one object can be published under its own class or under its
// base.
struct LoudPing : PingEvent {};

TEST(EventsTest, DuplicatesRegisterTwiceAndTheLastRemovalDropsTheEntry) {
    std::vector<int> calls;
    Events::Publish(nullptr, PingEvent{});  // nobody listens: nothing happens
    auto handler = Events::AddListener<PingEvent>(
        [&](engine::Object*, const PingEvent& e) { calls.push_back(e.value); });
    auto other = Events::AddListener<PingEvent>(
        [&](engine::Object*, const PingEvent& e) { calls.push_back(-e.value); });
    // The same action goes in a second time, behind `other`, so one publish of 1 yields 1, -1, 1.
    Events::AddListener(handler);

    PingEvent ping;
    ping.value = 1;
    Events::Publish(nullptr, ping);
    EXPECT_EQ(calls, (std::vector<int>{1, -1, 1}));

    // Takes out one entry only, the earliest: the copy behind `other` stays, so the publish of 2
    // yields -2 before 2.
    Events::RemoveListener(handler);
    ping.value = 2;
    Events::Publish(nullptr, ping);
    EXPECT_EQ(calls, (std::vector<int>{1, -1, 1, -2, 2}));

    Events::RemoveListener(other);
    Events::RemoveListener(other);  // not registered any more: ignored
    EXPECT_TRUE(Events::HasListeners<PingEvent>());
    Events::RemoveListener(handler);
    EXPECT_FALSE(Events::HasListeners<PingEvent>());
    Events::Publish(nullptr, ping);
    EXPECT_EQ(calls.size(), 5u);
    EXPECT_THROW(Events::AddListener(EventAction<PingEvent>{}), std::invalid_argument);
}

TEST(EventsTest, HandlersAreKeptPerNamedEventClass) {
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 1};
    auto& button = engine.scene().CreateObject("button");

    std::vector<std::string> heard;
    auto audio = Events::AddListener<AudioEvent>([&](engine::Object* sender, const AudioEvent& e) {
        heard.push_back("audio " + std::to_string(static_cast<int>(e.State)) +
                        (sender == &button ? " from button" : ""));
    });
    auto ping =
        Events::AddListener<PingEvent>([&](engine::Object*, const PingEvent&) { heard.push_back("ping"); });

    Events::Publish(&button, AudioEvent(AudioState::ButtonClick));
    Events::Publish(&button, MusicEvent(MusicState::Enable));
    LoudPing loud;
    Events::Publish(nullptr, loud);             // keyed by LoudPing: nobody listens
    Events::Publish<PingEvent>(nullptr, loud);  // keyed by PingEvent
    EXPECT_EQ(heard, (std::vector<std::string>{"audio 1 from button", "ping"}));

    Events::RemoveListener(audio);
    Events::RemoveListener(ping);
}

TEST(EventsTest, AThrowingHandlerStopsThePublishAndHandlersMayUnsubscribeWhilePublishing) {
    std::vector<std::string> calls;
    // Declared before it is assigned so that the lambda can capture it by reference; by the time
    // of the publish it holds the registered action.
    EventAction<PingEvent> self;
    self = Events::AddListener<PingEvent>([&](engine::Object*, const PingEvent&) {
        calls.push_back("self");
        Events::RemoveListener(self);
    });
    auto thrower = Events::AddListener<PingEvent>([&](engine::Object*, const PingEvent&) {
        calls.push_back("throw");
        throw std::runtime_error("handler failed");
    });
    auto last =
        Events::AddListener<PingEvent>([&](engine::Object*, const PingEvent&) { calls.push_back("last"); });

    // The exception leaves Publish and `last` is not reached, yet the removal done by `self`
    // before it holds for the next publish.
    EXPECT_THROW(Events::Publish(nullptr, PingEvent{}), std::runtime_error);
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "throw"}));
    Events::RemoveListener(thrower);
    calls.clear();
    Events::Publish(nullptr, PingEvent{});
    EXPECT_EQ(calls, (std::vector<std::string>{"last"}));
    Events::RemoveListener(last);
    EXPECT_FALSE(Events::HasListeners<PingEvent>());
}

}  // namespace
