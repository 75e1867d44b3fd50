/*
 * Checks how a container reaches scene components that it did not construct, and how a scene
 * context drives start-up. Components name a Construct method through the inject macro;
 * InjectScene or Instantiate then calls it with resolved arguments, base class before derived.
 * SceneContext runs its installers, injects the scene, creates the remaining singles and finally
 * calls Initialize. Constructors and methods append to a shared journal, cleared in SetUp, and the
 * start-up tests compare that list with the expected order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/di/Container.h"
#include "engine/di/SceneContext.h"
#include "engine/platform/headless/HeadlessPlatform.h"

using namespace engine;
using namespace engine::di;

namespace {

std::vector<std::string> journal;

struct Controller : IInitializable {
    Controller() { journal.push_back("Controller()"); }
    void Initialize() override { journal.push_back("Controller.Initialize"); }
};
struct Lonely {
    Lonely() { journal.push_back("Lonely()"); }
};

// A screen base with its own Construct, and screens with and without one of their own.
class BaseScreen : public Component, public Injectable {
public:
    // The macro's first argument names the next class up the chain and the second the method to
    // call, so each level contributes its own Construct. A subclass that omits the macro still
    // gets this one.
    CHOWLINE_INJECT(Injectable, &BaseScreen::Construct)
    std::vector<std::string> calls;
    Controller* controller = nullptr;
    bool injectedAtAwake = false;
    void Awake() override { injectedAtAwake = injected(); }

private:
    void Construct(Controller& c) {
        calls.push_back("Base");
        controller = &c;
    }
};
class MenuScreen : public BaseScreen {
public:
    // Naming BaseScreen instead of Injectable keeps the base step in the chain. This Construct
    // hides the base's by name but does not replace it.
    CHOWLINE_INJECT(BaseScreen, &MenuScreen::Construct)
    void Construct(Lonely&) { calls.push_back("Menu"); }
};
class PlainScreen : public BaseScreen {};

class DiTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    HeadlessPlatform platform;
    Engine engine{platform, 1};
    Scene& scene = engine.scene();
    Scene assets{false};
    // Declared last, so the container is destroyed before the scenes and the engine. It is tied to
    // the engine's scene, while assets holds prefab prototypes out of its reach.
    Container c{scene};
};

TEST_F(DiTest, ConstructRunsBaseFirstAndOncePerComponentIncludingInactiveOnes) {
    auto& menu = scene.CreateObject("Menu").AddComponent<MenuScreen>();
    auto& hidden = scene.CreateObject("Hidden", &menu.transform());
    hidden.SetActive(false);
    auto& plain = hidden.AddComponent<PlainScreen>();
    c.Bind<Controller>().AsSingle();
    c.Bind<Lonely>().AsSingle();

    c.InjectScene();
    // The second pass must find both components already injected; otherwise their lists would hold
    // each entry twice.
    c.InjectScene();
    EXPECT_EQ(menu.calls, (std::vector<std::string>{"Base", "Menu"}));
    EXPECT_EQ(plain.calls, (std::vector<std::string>{"Base"}));
    EXPECT_EQ(plain.controller, menu.controller);
    EXPECT_EQ(plain.controller, &c.Resolve<Controller>());
}

struct Head : Component {};

TEST_F(DiTest, SceneLookupsFindTheFirstMatchOnActiveObjectsOrWithInactiveOnesIncluded) {
    // Created first, so it is the first match once inactive objects count; the active-only look-up
    // skips it and stops at shown, ahead of second.
    auto& hiddenObject = scene.CreateObject("HiddenHead");
    hiddenObject.SetActive(false);
    auto& hidden = hiddenObject.AddComponent<Head>();
    auto& shown = scene.CreateObject("Head").AddComponent<Head>();
    auto& second = scene.CreateObject("Second").AddComponent<Head>();
    (void)second;

    // The consumer restriction keeps the Head bindings apart: without it a plain Resolve would
    // meet two candidates and fail.
    c.Bind<Head>().FromSceneLookup().WhenInjectedInto<MenuScreen>();
    c.Bind<Head>().FromSceneLookup(true);
    EXPECT_EQ(&c.ResolveFor<Head>(typeid(MenuScreen)), &shown);
    EXPECT_EQ(&c.Resolve<Head>(), &hidden);

    // The look-up is made at binding time: nothing found then is an error when resolved, and a
    // destroyed component is reported rather than handed out.
    shown.gameObject().SetActive(false);
    second.gameObject().SetActive(false);
    c.Bind<Head>().FromSceneLookup().WhenInjectedInto<PlainScreen>();
    // The inner catch checks the wording and rethrows, because EXPECT_THROW still has to see the
    // exception to check its type.
    EXPECT_THROW(
        {
            try {
                c.ResolveFor<Head>(typeid(PlainScreen));
            } catch (const ResolveError& e) {
                EXPECT_NE(std::string(e.what()).find("found no object (active objects only)"),
                          std::string::npos);
                throw;
            }
        },
        ResolveError);
    scene.DestroyImmediate(hiddenObject);
    EXPECT_THROW(c.Resolve<Head>(), ResolveError);
}

// Builds a screen from a template while it is itself being injected.
class ScreenMaker : public Component, public Injectable {
public:
    CHOWLINE_INJECT(Injectable, &ScreenMaker::Construct)
    const Prefab* prefab = nullptr;
    MenuScreen* made = nullptr;

private:
    void Construct(Container& container) {
        // Runs in the middle of InjectScene and adds a new screen to the scene being walked. The
        // prefab pointer must be set before injection, since it is dereferenced here.
        made = &container.InstantiateComponent<MenuScreen>(*prefab, &transform());
    }
};

TEST_F(DiTest, TemplateCopiesAreInjectedThroughoutBeforeActivationAndNotAgainByTheScene) {
    Prefab screen("Screen", assets, [](GameObject& root) {
        root.AddComponent<MenuScreen>();
        GameObject& child = root.scene().CreateObject("Panel", &root.transform());
        child.SetActive(false);
        child.AddComponent<PlainScreen>();
    });
    c.Bind<Controller>().AsSingle();
    c.Bind<Lonely>().AsSingle();
    auto& maker = scene.CreateObject("Maker").AddComponent<ScreenMaker>();
    maker.prefab = &screen;

    c.InjectScene();
    ASSERT_NE(maker.made, nullptr);
    MenuScreen& copy = *maker.made;
    EXPECT_EQ(&copy.transform().parent()->gameObject(), &maker.gameObject());
    EXPECT_TRUE(copy.gameObject().activeSelf());
    EXPECT_TRUE(copy.injectedAtAwake);
    EXPECT_EQ(copy.calls, (std::vector<std::string>{"Base", "Menu"}));
    auto* panel = copy.gameObject().GetComponentInChildren<PlainScreen>(true);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->calls, (std::vector<std::string>{"Base"}));
    // The prototype itself is never injected; an inactive prototype gives inactive copies.
    EXPECT_TRUE(screen.Get<MenuScreen>()->calls.empty());
    screen.prototype().SetActive(false);
    // The copy takes over the prototype's inactive state but is injected all the same: two calls,
    // Base and Menu.
    GameObject& inactive = c.Instantiate(screen);
    EXPECT_FALSE(inactive.activeSelf());
    EXPECT_EQ(inactive.GetComponent<MenuScreen>()->calls.size(), 2u);
    EXPECT_THROW(c.InstantiateComponent<ScreenMaker>(screen), std::invalid_argument);
}

// The entry: found in the scene, bound with its interfaces, started once composition is done.
class Entry : public Component, public Injectable, public IInitializable {
public:
    CHOWLINE_INJECT(Injectable, &Entry::Construct)
    BaseScreen* late = nullptr;
    // Reads whether the screen on the inactive object has been injected yet. late must point to a
    // screen before Compose reaches this call.
    void Initialize() override {
        journal.push_back(late->calls.empty() ? "Entry.Initialize before Late" : "Entry.Initialize");
    }

private:
    void Construct(Controller&) { journal.push_back("Entry.Construct"); }
};
class Late : public Component, public Injectable {
public:
    CHOWLINE_INJECT(Injectable, &Late::Construct)

private:
    void Construct(Lonely&) { journal.push_back("Late.Construct"); }
};

struct EntryInstaller : MonoInstaller {
    // Installed first in the compose test, which puts Entry ahead of Controller in the start
    // order.
    void InstallBindings(Container& c) override { c.BindInterfacesAndSelfTo<Entry>().FromSceneLookup(); }
};
struct ServicesInstaller : MonoInstaller {
    void InstallBindings(Container& c) override {
        c.BindInterfacesAndSelfTo<Controller>().AsSingle();
        c.Bind<Lonely>().AsSingle().WhenInjectedInto<Late>();
        // The same entry again, for Late only: it is still started once.
        c.BindInterfacesAndSelfTo<Entry>().FromSceneLookup().WhenInjectedInto<Late>();
    }
};
struct EagerInstaller : MonoInstaller {
    void InstallBindings(Container& c) override { c.Resolve<Controller>(); }
};

TEST_F(DiTest, ComposeInstallsInOrderInjectsTheSceneCreatesSinglesThenStartsOnce) {
    GameObject& root = scene.CreateObject("Context");
    auto& context = root.AddComponent<SceneContext>();
    context.AddInstaller(root.AddComponent<EntryInstaller>())
        .AddInstaller(root.AddComponent<ServicesInstaller>());
    auto& entry = scene.CreateObject("Entry").AddComponent<Entry>();
    GameObject& lateObject = scene.CreateObject("Late");
    lateObject.SetActive(false);
    lateObject.AddComponent<Late>();
    entry.late = &lateObject.AddComponent<PlainScreen>();

    context.Compose();
    // Injecting Entry needs Controller, so its constructor runs first; Late does the same for
    // Lonely. Both Initialize calls wait until the scene is done and follow binding order, not
    // creation order: Entry was bound first although Controller was created first. Entry starts
    // once despite its two bindings.
    EXPECT_EQ(journal,
              (std::vector<std::string>{"Controller()", "Entry.Construct", "Lonely()", "Late.Construct",
                                        "Entry.Initialize", "Controller.Initialize"}));
    EXPECT_EQ(entry.late->calls, (std::vector<std::string>{"Base"}));
    // The single exists by now, but its binding is reserved for Late, so a direct call is refused.
    EXPECT_THROW(context.container().Resolve<Lonely>(), ResolveError);
    EXPECT_THROW(context.Compose(), std::logic_error);
}

TEST_F(DiTest, SinglesNobodyAskedForExistBeforeTheStartUpCallAndResolvingWhileInstallingIsRefused) {
    GameObject& root = scene.CreateObject("Context");
    auto& context = root.AddComponent<SceneContext>();
    struct Installer : MonoInstaller {
        void InstallBindings(Container& c) override {
            c.BindInterfacesAndSelfTo<Controller>().AsSingle();
            c.Bind<Lonely>().AsSingle();
        }
    };
    context.AddInstaller(root.AddComponent<Installer>());
    context.Compose();  // nobody asks for either single
    // Creation follows binding order here. Lonely is not IInitializable, so it has no start entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"Controller()", "Lonely()", "Controller.Initialize"}));

    GameObject& other = scene.CreateObject("Other");
    auto& eager = other.AddComponent<SceneContext>();
    eager.AddInstaller(other.AddComponent<EagerInstaller>());
    EXPECT_THROW(eager.Compose(), std::logic_error);
}

}  // namespace
