/*
 * Exercises a screen's life from creation to destruction: finding its buttons and widgets, showing
 * and hiding, opening child screens and closing them, popup scaling and the timed callback.
 * Screens come from a factory holding three templates, and their hooks write to the shared
 * journal, so most tests compare the journal with an expected order of events. Closing destroys
 * objects at the end of a frame, which is why tests that look at a closed screen later hold an
 * engine reference rather than a plain one. Time advances through engine frames of 1/60 s.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/ui/Button.h"
#include "game/ui/ButtonMarkers.h"
#include "game/ui/PoisonWidget.h"
#include "game/ui/ProgressWidget.h"

using namespace screens_test;

namespace {

// Builds a child object holding a Button and the marker type T that searches go by. The object is
// created in the parent's own scene, so it works while a template is being built in the assets
// scene.
template <class T>
void AddButton(engine::GameObject& parent, const std::string& name, bool active = true) {
    engine::GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    go.SetActive(active);
    go.AddComponent<engine::ui::Button>();
    go.AddComponent<T>();
}

class ScreenLayoutTest : public ScreenFixture {
protected:
    void SetUp() override {
        // The base version clears the journal, which is shared by all tests in the program;
        // without it, lines from an earlier test would show up in the comparisons.
        ScreenFixture::SetUp();
        // A menu whose buttons sit at several depths, the first ones under an inactive panel.
        menu = &*prefabs.emplace_back(
            std::make_unique<engine::Prefab>("Menu", assets, [](engine::GameObject& r) {
                r.AddComponent<TestScreen>();
                engine::GameObject& panel = r.scene().CreateObject("Panel", &r.transform());
                // Buttons under an inactive panel must still be found, so a search that skipped
                // inactive objects would lose Pause1 and Music.
                panel.SetActive(false);
                AddButton<PauseMenuButton>(panel, "Pause1");
                // The parent here is Pause1, the panel's first child, which puts Music one level
                // deeper. Walking depth first then gives Pause1, Music, Sound, Pause2, while a
                // walk level by level would put Sound before Music.
                AddButton<MusicButton>(*panel.children()[0], "Music");
                AddButton<SoundButton>(r, "Sound");
                AddButton<PauseMenuButton>(r, "Pause2");
                r.scene().CreateObject("Progress", &r.transform()).AddComponent<ProgressWidget>();
            }));
        // The menu has to come first. BaseScreen and StateScreen also derive from TestScreen, so
        // with either of them in front Create<TestScreen>() would return a screen without buttons.
        factory = &Factory({menu, &Template<BaseScreen>("Base"), &Template<StateScreen>("State")});
    }
    // A child of `parent` tagged `tag`, with its Closed written to the journal.
    StateScreen& Child(TestScreen& parent, const std::string& tag, NestingType type = NestingType::AsLayout) {
        StateScreen& child = parent.CreateScreen<StateScreen>(type);
        child.tag = tag;
        // The lambda copies the tag, since it runs long after this call has returned.
        child.Closed.Subscribe([tag](ScreenLayout&) { journal.push_back(tag + ".Closed"); });
        return child;
    }
    // The three journal lines of one closing screen, in order: it is hidden, then its Closed event
    // is raised, then its closing hook runs.
    static std::vector<std::string> Closing(const std::string& tag) {
        return {tag + ".OnHide", tag + ".Closed", tag + ".OnCloseScreen"};
    }

    const engine::Prefab* menu = nullptr;
    ScreenFactory* factory = nullptr;
};

TEST_F(ScreenLayoutTest, ButtonsAndWidgetsAreFoundByTypeInHierarchyOrder) {
    TestScreen& screen = factory->Create<TestScreen>();
    EXPECT_EQ(screen.gameObject().name(), "TestScreen");
    std::vector<std::string> names;
    for (const auto& button : screen.buttons()) names.push_back(button->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Pause1", "Music", "Sound", "Pause2"}));

    PauseMenuButton* pause = nullptr;
    ASSERT_TRUE(screen.TryGetButton(pause));
    EXPECT_EQ(pause->gameObject().name(), "Pause1");
    SettingButton* setting = nullptr;
    // Asking for the base marker type yields the first button that derives from it, here Music,
    // ahead of Sound.
    ASSERT_TRUE(screen.TryGetButton(setting));
    EXPECT_EQ(setting->gameObject().name(), "Music");
    // The pointer starts out non-null on purpose, so the null check below proves that a failed
    // search clears it.
    UrlButton* link = &scene.CreateObject("Stray").AddComponent<ContactUsButton>();  // not the screen's
    EXPECT_FALSE(screen.TryGetButton(link));
    EXPECT_EQ(link, nullptr);
    EXPECT_EQ(screen.OnButtonClick<ContactUsButton>([] {}), nullptr);

    ProgressWidget* progress = nullptr;
    EXPECT_TRUE(screen.TryGetWidget(progress));
    EXPECT_NE(progress, nullptr);
    PoisonWidget* poison = nullptr;
    EXPECT_THROW(screen.TryGetWidget(poison), SequenceSearchError);  // widgets, but none of the type

    BaseScreen& bare = factory->Create<BaseScreen>();
    // With no widgets at all the answer is false and a null pointer, unlike the menu above, where
    // widgets exist but none matches and the search throws.
    EXPECT_FALSE(bare.TryGetWidget(poison));
    EXPECT_EQ(poison, nullptr);
    EXPECT_EQ(bare.OnButtonClick<PauseMenuButton>([] {}), nullptr);
    // Must get through a screen that has no buttons.
    bare.RemoveAllListeners();
}

TEST_F(ScreenLayoutTest, HidingRemovesTheListenersSoAShownScreenRegistersAgain) {
    TestScreen& screen = factory->Create<TestScreen>();
    int clicks = 0;
    PauseMenuButton* pause = screen.OnButtonClick<PauseMenuButton>([&] { ++clicks; });
    ASSERT_NE(pause, nullptr);
    screen.Show();
    EXPECT_TRUE(screen.gameObject().activeSelf());
    pause->Hit();
    EXPECT_EQ(clicks, 1);

    screen.Hide();
    EXPECT_FALSE(screen.gameObject().activeSelf());
    screen.Show();
    pause->Hit();
    // The second hit changes nothing because Hide dropped the listener. A screen that registers
    // its clicks once, outside OnShow, would go dead after its first hide.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(journal, (std::vector<std::string>{"screen.OnShow", "screen.OnHide", "screen.OnShow"}));
    screen.OnButtonClick<PauseMenuButton>([&] { ++clicks; });
    pause->Hit();
    EXPECT_EQ(clicks, 2);
}

TEST_F(ScreenLayoutTest, ChildrenArePlacedByNestingAndCloseLastFirstBeforeTheirParent) {
    StateScreen& parent = factory->Create<StateScreen>();
    parent.tag = "p";
    parent.Closed.Subscribe([](ScreenLayout&) { journal.push_back("p.Closed"); });
    StateScreen& c1 = Child(parent, "c1", NestingType::AsWindow);
    StateScreen& c2 = Child(parent, "c2");
    StateScreen& g = Child(c2, "g");
    StateScreen& c3 = Child(parent, "c3");
    // The screens are siblings directly under the root, even the grandchild g. The window child c1
    // lands before its parent, the layout children after it, with g behind c2, from which it was
    // opened.
    EXPECT_EQ(RootChildren(),
              (std::vector<engine::GameObject*>{&c1.gameObject(), &parent.gameObject(), &c2.gameObject(),
                                                &g.gameObject(), &c3.gameObject()}));
    EXPECT_EQ(parent.childs().size(), 3u);

    // Taken before closing, because the plain references dangle once the objects are destroyed,
    // while these turn null.
    engine::Ref<ScreenLayout> refs[] = {&parent, &c1, &c2, &g, &c3};
    parent.CloseScreen();
    std::vector<std::string> expected;
    // Last opened closes first, and a child's own children go before it: c3, then g ahead of c2,
    // then c1, and the parent at the end.
    for (const char* tag : {"c3", "g", "c2", "c1", "p"})
        for (const std::string& line : Closing(tag)) expected.push_back(line);
    EXPECT_EQ(journal, expected);
    EXPECT_TRUE(parent.childs().empty());
    EXPECT_FALSE(parent.gameObject().activeSelf());

    engine.Frame();  // destroyed at the end of the frame
    for (const auto& ref : refs) EXPECT_EQ(ref, nullptr);
}

TEST_F(ScreenLayoutTest, AChildClosedOnItsOwnLeavesItsParent) {
    StateScreen& parent = factory->Create<StateScreen>();
    StateScreen& c1 = Child(parent, "c1");
    StateScreen& c2 = Child(parent, "c2");
    c1.CloseScreen();
    ASSERT_EQ(parent.childs().size(), 1u);
    EXPECT_EQ(parent.childs()[0], &c2);
    EXPECT_EQ(c1.Closed.Count(), 2u);  // the shared no-op and the test's; the parent's handler left

    // Drops the lines c1 wrote, so what follows shows that closing the parent does not close c1 a
    // second time.
    journal.clear();
    parent.CloseScreen();
    std::vector<std::string> expected = Closing("c2");
    // The parent kept the default tag and the test did not subscribe to its Closed event, so it
    // adds two lines instead of three.
    expected.insert(expected.end(), {"screen.OnHide", "screen.OnCloseScreen"});
    EXPECT_EQ(journal, expected);
}

TEST_F(ScreenLayoutTest, PopupsGrowBeforeOnShowAndShrinkBeforeClosing) {
    BaseScreen& popup = factory->Create<BaseScreen>();
    popup.ShowPopup();
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(popup.transform().localScale(), glm::vec3(0.1f));
    // Six frames of 1/60 s make the 0.1 s of the animation. After five it is still running, so
    // OnShow must not have been called yet.
    engine.RunFrames(5);
    EXPECT_TRUE(journal.empty());
    engine.Frame();  // 0.1 s
    EXPECT_EQ(journal, (std::vector<std::string>{"screen.OnShow"}));
    EXPECT_EQ(popup.transform().localScale(), glm::vec3(1.f));

    journal.clear();
    engine::Ref<ScreenLayout> ref(popup);
    popup.ClosePopup();
    engine.RunFrames(5);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_TRUE(journal.empty());
    // Five sixths of the way from 1 down to 0.1, the scale is below half but has not reached the
    // end. The wide bounds leave the easing curve open.
    EXPECT_LT(popup.transform().localScale().x, 0.5f);
    EXPECT_GT(popup.transform().localScale().x, 0.1f);
    // The sixth frame does everything at once: the shrink ends, both hooks run and the object is
    // destroyed, so the reference is null without a further frame.
    engine.Frame();
    EXPECT_EQ(journal, (std::vector<std::string>{"screen.OnHide", "screen.OnCloseScreen"}));
    EXPECT_EQ(ref, nullptr);
}

TEST_F(ScreenLayoutTest, AwaitCallsBackAfterAQuarterSecondOfGameTime) {
    BaseScreen& screen = factory->Create<BaseScreen>();
    screen.Show();
    float calledAt = -1.f;
    screen.StartRoutine(BaseScreen::Await([&] { calledAt = engine.clock().time(); }));
    float before = 0.f;
    // The limit of one second ends the loop if the callback is lost; calledAt is then still -1 and
    // the check below fails instead of the test hanging.
    while (calledAt < 0.f && engine.clock().time() < 1.f) {
        // Keeps the time before the last frame. Together with calledAt it brackets the call: at
        // 0.25 s or later, with the frame before it still under 0.25 s.
        before = engine.clock().time();
        engine.Frame();
    }
    EXPECT_GE(calledAt, 0.25f);
    EXPECT_LT(before, 0.25f);  // not a frame late
}

}  // namespace
