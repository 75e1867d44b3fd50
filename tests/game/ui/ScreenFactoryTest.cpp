/*
 * Checks how the screen factory picks a template, copies it and, when given a state controller,
 * registers the copy. Templates come from the fixture, which also makes the factory through the
 * container, and results are read back through the children of the screen root, the captured log
 * and the controller's state count. The order of the template list is part of the behaviour under
 * test, because a request for a base type is also met by a derived template.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "ScreenFixture.h"
#include "engine/core/Log.h"
#include "game/app/StateController.h"

using namespace screens_test;

namespace {

class ScreenFactoryTest : public ScreenFixture {};

TEST_F(ScreenFactoryTest, TheFirstTemplateOfTheTypeOrADerivedTypeWins) {
    const engine::Prefab& base = Template<BaseScreen>("Base");
    const engine::Prefab& derived = Template<DerivedScreen>("Derived");
    ScreenFactory& derivedFirst = Factory({&derived, &base});
    // Same two templates in the opposite order. This factory is built directly, so the one bound
    // in the container keeps its own list.
    ScreenFactory baseFirst(container, {&base, &derived}, root.transform());

    EXPECT_NE(dynamic_cast<DerivedScreen*>(&derivedFirst.Create<BaseScreen>()), nullptr);
    BaseScreen& fromBase = baseFirst.Create<BaseScreen>();
    EXPECT_EQ(dynamic_cast<DerivedScreen*>(&fromBase), nullptr);
    // Injected on creation: renamed to its class.
    EXPECT_EQ(fromBase.gameObject().name(), "BaseScreen");
}

TEST_F(ScreenFactoryTest, EachCreateMakesAnIndependentInactiveCopyUnderTheRoot) {
    const engine::Prefab& base = Template<BaseScreen>("Base");
    ScreenFactory& factory = Factory({&base});
    ASSERT_TRUE(base.prototype().activeSelf());  // authored active

    BaseScreen& first = factory.Create<BaseScreen>();
    BaseScreen& second = factory.Create<BaseScreen>();
    EXPECT_NE(&first, &second);
    // Creating copies switches the template itself off, although it was authored active, so the
    // copies start inactive too.
    EXPECT_FALSE(base.prototype().activeSelf());
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_FALSE(second.gameObject().activeSelf());
    EXPECT_EQ(RootChildren(), (std::vector<engine::GameObject*>{&first.gameObject(), &second.gameObject()}));
    EXPECT_TRUE(first.injected());
    // Showing one copy must not touch the other; a shared object would make the next check fail.
    first.Show();
    EXPECT_FALSE(second.gameObject().activeSelf());
}

TEST_F(ScreenFactoryTest, CreateForAControllerRegistersOnlyApplicationStates) {
    const engine::Prefab& state = Template<StateScreen>("State");
    const engine::Prefab& plain = Template<BaseScreen>("Plain");
    ScreenFactory& factory = Factory({&state, &plain});
    StateController controller;
    engine::Log::Capture log;

    // Two different mistakes, one error each: a state screen with no controller, then a controller
    // with a screen that is no application state. Neither raises the state count.
    StateScreen& unregistered = factory.Create<StateScreen>(nullptr);
    factory.Create<BaseScreen>(&controller);
    EXPECT_EQ(controller.StateCount(), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Could not append state, state controller is NULL."));
    EXPECT_FALSE(unregistered.gameObject().activeSelf());  // made all the same

    StateScreen& registered = factory.Create<StateScreen>(&controller);
    EXPECT_EQ(controller.StateCount(), 1u);
    controller.ExecuteState<StateScreen>();
    EXPECT_EQ(controller.CurrentState(), &registered);
}

TEST_F(ScreenFactoryTest, ATypeWithoutATemplateMakesNothing) {
    const engine::Prefab& base = Template<BaseScreen>("Base");
    ScreenFactory& factory = Factory({&base});
    // The search goes from base to derived, not back: a BaseScreen template does not serve a
    // request for DerivedScreen. The template is still active afterwards, so a failed search
    // leaves it untouched.
    EXPECT_THROW(factory.Create<DerivedScreen>(), SequenceSearchError);
    EXPECT_TRUE(base.prototype().activeSelf());
    EXPECT_TRUE(root.children().empty());

    engine::Scene stray{false};
    // The build function adds nothing, so the template carries no screen component and the
    // factory's constructor rejects it, as it does a null entry.
    engine::Prefab bare("Bare", stray, [](engine::GameObject&) {});
    EXPECT_THROW(ScreenFactory(container, {&bare}, root.transform()), std::invalid_argument);
    EXPECT_THROW(ScreenFactory(container, {nullptr}, root.transform()), std::invalid_argument);
}

}  // namespace
