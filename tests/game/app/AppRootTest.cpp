/*
 * Checks how the AppRoot is looked up through a static call and how the AppExtensions helpers
 * start and stop routines on it and show or hide objects. The fixture makes only the entry object;
 * a root exists once AddRoot is called, which lets a test begin with none. Routine timing relies
 * on the fixed 0.1 s frame.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "game/app/AppExtensions.h"
#include "game/app/AppRoot.h"

using namespace chowline;

namespace {

// Compared character for character with the exception's text, so a change of wording has to be
// made on both sides.
constexpr const char* kMissing = "AppRoot is required! Its needs to be added as a child to the Entry.";

class AppRootTest : public ::testing::Test {
protected:
    engine::HeadlessPlatform platform{{}, 0.1f};
    engine::Engine engine{platform, 1};
    engine::GameObject& entry = engine.scene().CreateObject("entry");

    AppRoot& AddRoot() {
        return engine.scene().CreateObject("root", &entry.transform()).AddComponent<AppRoot>();
    }
    // A plain EXPECT_THROW would not check the message. ADD_FAILURE records the failure without
    // throwing, so the catch is not entered by it and the test goes on.
    void ExpectMissing() {
        try {
            AppRoot::Instance();
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), kMissing);
        }
    }
};

// The flag is written through the pointer after the wait, so the bool must outlive the routine.
engine::Routine SetAfter(float seconds, bool* flag) {
    co_await engine::WaitForSeconds{seconds};
    *flag = true;
}

TEST_F(AppRootTest, MissingOrInactiveRootIsAnErrorButStoppingNothingNeedsNoRoot) {
    ExpectMissing();
    bool done = false;
    EXPECT_THROW(AppExtensions::PlayCoroutine(SetAfter(1.f, &done)), std::runtime_error);
    // An empty handle has nothing to stop, so the root is not looked up and its absence goes
    // unnoticed.
    EXPECT_NO_THROW(AppExtensions::Stop(engine::RoutineHandle{}));

    AddRoot().gameObject().SetActive(false);  // the look-up sees active objects only
    ExpectMissing();
}

TEST_F(AppRootTest, ADestroyedCachedRootIsLookedUpAgain) {
    AppRoot& first = AddRoot();
    EXPECT_EQ(&AppRoot::Instance(), &first);
    // Destroyed at once rather than at the end of a frame, so the next look-up must already notice
    // that the cached root is gone.
    engine.scene().DestroyImmediate(first.gameObject());
    ExpectMissing();
    AppRoot& second = AddRoot();
    EXPECT_EQ(&AppRoot::Instance(), &second);
}

TEST_F(AppRootTest, RoutinesRunOnTheRootAndStop) {
    AppRoot& root = AddRoot();
    bool played = false, stopped = false;
    auto handle = AppExtensions::PlayCoroutine(SetAfter(0.25f, &played));
    auto other = AppExtensions::PlayCoroutine(SetAfter(0.25f, &stopped));
    AppExtensions::Stop(other);
    EXPECT_TRUE(handle.IsRunning());
    // Three frames of 0.1 s pass the 0.25 s wait; two would leave it at 0.2 s.
    engine.RunFrames(3);
    EXPECT_TRUE(played);
    EXPECT_FALSE(stopped);

    // They belong to the root: hiding it ends them.
    played = false;
    AppExtensions::PlayCoroutine(SetAfter(0.25f, &played));
    // No frame runs between hiding and showing, so the routine must end in Disable itself and
    // Enable must not revive it. The three frames below would otherwise have been enough to set
    // the flag.
    AppExtensions::Disable(root);
    AppExtensions::Enable(root);
    engine.RunFrames(3);
    EXPECT_FALSE(played);
}

TEST_F(AppRootTest, ComponentFormsShowAndHideTheWholeObject) {
    auto& panel = engine.scene().CreateObject("panel");
    auto& shown = engine.scene().CreateObject("shown", &panel.transform());
    auto& hidden = engine.scene().CreateObject("hidden", &panel.transform());
    hidden.SetActive(false);
    auto& component = panel.AddComponent<AppRoot>();
    // Switched off beforehand so that an Enable acting on the component's flag instead of the
    // object would show up below.
    component.SetEnabled(false);

    AppExtensions::Disable(component);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(shown.activeInHierarchy());
    AppExtensions::Enable(component);
    EXPECT_TRUE(panel.activeSelf());
    EXPECT_TRUE(shown.activeInHierarchy());
    // Enable sets only the panel's own flag. The shown child returns because its own flag was
    // never cleared, while the hidden one keeps its false.
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_FALSE(component.enabled());  // the component's own flag is not touched

    AppExtensions::Disable(shown);
    EXPECT_FALSE(shown.activeSelf());
    AppExtensions::Enable(shown);
    EXPECT_TRUE(shown.activeSelf());
}

}  // namespace
