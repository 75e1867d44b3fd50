/*
 * Runs the in-game screen frame by frame in a live engine scene that is built anew for each test.
 * The constructor makes the scene objects first, then binds them in the container, injects the
 * scene and has the screen factory create the screen, since each step uses what an earlier one
 * made. A test then calls EnterGame, moves game time with Frames (1/60 s each) or with taps, which
 * move the wall clock too, and reads the outcome through the lookup helpers and the public
 * pointers.
 */
#pragma once
// A small game scene for the in-game state tests, composed the way the game's installers do it:
// a hidden playing field (head, belt, spawn points), a camera, the two inputs, and the game screen
// made by the screen factory from a template holding the six panels, the four game buttons and
// the two widgets. The wall clock moves only when a test moves it (taps of the bonus phase).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"
#include "engine/di/Container.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/HapticFeedback.h"
#include "engine/feedback/SoundFeedback.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "game/app/GameResult.h"
#include "game/app/GameScene.h"
#include "game/app/ScreenRoot.h"
#include "game/app/StateController.h"
#include "game/head/HeadTestController.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerInput.h"
#include "game/input/PlayerMultiplyInput.h"
#include "game/settings/GameSettings.h"
#include "game/settings/LevelSettings.h"
#include "game/states/CompleteState.h"
#include "game/states/EndState.h"
#include "game/states/GameState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/states/StartupState.h"
#include "game/ui/ButtonMarkers.h"
#include "game/ui/PoisonWidget.h"
#include "game/ui/ProgressWidget.h"
#include "game/ui/ScreenFactory.h"
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/EdibleFood.h"
#include "game/world/FoodFactory.h"
#include "game/world/Game.h"
#include "game/world/PoisonedFood.h"
#include "game/world/SpawnPoints.h"
#include "game/world/ThingsSpawn.h"

namespace states_test {

using namespace chowline;
using engine::GameObject;

// The object goes into the parent's own scene, so the same helper serves the screen template and
// the field in the live scene.
inline GameObject& Child(GameObject& parent, const std::string& name) {
    return parent.scene().CreateObject(name, &parent.transform());
}

template <class B>
B& AddButton(GameObject& parent, const std::string& name) {
    GameObject& go = Child(parent, name);
    engine::ui::Button& platformButton = go.AddComponent<engine::ui::Button>();
    B& button = go.AddComponent<B>();
    // The control is wired here, so the marker does not have to look for it on its object when the
    // first listener is added.
    button._button = platformButton;
    return button;
}

// The game screen template: widgets, the start-up hint, then one panel per in-game state.
inline void BuildGameScreen(GameObject& root) {
    root.AddComponent<GameState>();

    GameObject& progressObject = Child(root, "Progress");
    auto& progress = progressObject.AddComponent<ProgressWidget>();
    progress._pointValue = Child(progressObject, "Value").AddComponent<engine::ui::Label>();
    progress._slider = Child(progressObject, "Slider").AddComponent<engine::ui::Slider>();
    GameObject& poisonObject = Child(root, "Poison");
    auto& poison = poisonObject.AddComponent<PoisonWidget>();
    poison._pointValue = Child(poisonObject, "Value").AddComponent<engine::ui::Label>();
    poison._progressBar = Child(poisonObject, "Bar").AddComponent<engine::ui::Image>();
    poison._poisonText = "Poison";
    // The hint hangs under the root and not under a panel: hiding the play panel during a pause
    // leaves its own active flag alone, and play switches it off through the reference given to
    // SetStartupPanel below.
    GameObject& hint = Child(root, "StartupHint");

    // AddComponent returns the state, and gameObject() leads back to the panel, so the button
    // becomes the panel's child and is hidden along with it.
    AddButton<StartupGameButton>(Child(root, "Startup").AddComponent<StartupState>().gameObject(), "Go");

    GameObject& playObject = Child(root, "Play");
    auto& play = playObject.AddComponent<PlayState>();
    play.SetLevelIndicator(Child(playObject, "Level").AddComponent<engine::ui::Label>());
    play.SetStartupPanel(hint);
    // This button shares the name "Pause" with the pause panel below, so the two are told apart by
    // component type, with ButtonOf and Panel, and not by name.
    AddButton<PauseMenuButton>(playObject, "Pause");

    GameObject& bonusObject = Child(root, "Multiplier");
    auto& bonus = bonusObject.AddComponent<MultiplierState>();
    bonus.SetCpsField(Child(bonusObject, "Taps").AddComponent<engine::ui::Label>());
    bonus.SetTapFastText(Child(bonusObject, "TapFast").AddComponent<engine::ui::Label>());
    bonus.SetArrowParent(Child(bonusObject, "Arrow").transform());

    GameObject& pauseObject = Child(root, "Pause");
    pauseObject.AddComponent<PauseState>();
    AddButton<ContinueGameButton>(pauseObject, "Continue");
    AddButton<ExitGameButton>(pauseObject, "Exit");
    Child(root, "Complete").AddComponent<CompleteState>();
    Child(root, "End").AddComponent<EndState>();
}

struct GameWorld {
    GameWorld() {
        // With the wall clock detached from the frames, Tap(0.1) puts exactly 0.1 s between two
        // clock readings; a frame's own 1/60 s would otherwise distort the tap figures that the
        // tests calculate.
        platform.SetWallFollowsFrames(false);
        // Must come before the bindings: it sets field, head, conveyor and points, which are null
        // until then and are dereferenced below.
        BuildField();
        GameObject& eye = scene.CreateObject("Camera");
        eye.transform().SetPosition(menu.Position);
        // The drag tests turn world points into pixels through engine::Camera::main(), which has
        // to be this camera.
        eye.AddComponent<engine::Camera>().SetMain(true);
        camera = &eye.AddComponent<CameraController>(menu, stage, close);
        GameObject& inputs = scene.CreateObject("Input");
        input = &inputs.AddComponent<PlayerInput>();
        taps = &inputs.AddComponent<PlayerMultiplyInput>();
        GameObject& screenRoot = scene.CreateObject("ScreenRoot");
        screenRoot.AddComponent<ScreenRoot>();

        // Two levels, so that a test can go on to a second one. The first target is 100, which a
        // single bite of Food(100) reaches at once.
        container.Bind<LevelSettingsArray>().FromValue(
            LoadLevelSettingsFromText(R"([{"_targetWeight": 100, "_progressStages": 5},
                                          {"_targetWeight": 50, "_progressStages": 5}])"));
        container.Bind<GameSettings>().FromInstance(settings);
        container.Bind<HeadView>().FromInstance(*head);
        container.Bind<ConveyorController>().FromInstance(*conveyor);
        container.Bind<CameraController>().FromInstance(*camera);
        container.Bind<PlayerInput>().FromInstance(*input);
        container.Bind<PlayerMultiplyInput>().FromInstance(*taps);
        container.Bind<GameScene>().FromInstance(*field);
        container.Bind<SpawnPoints>().FromInstance(*points);
        // One edible and one poisoned template. The condition hands these lists to the food
        // factory alone.
        container.Bind<FoodTemplateArrays>()
            .FromValue({FoodTemplateList{&apple}, FoodTemplateList{&mushroom}})
            .WhenInjectedInto<FoodFactory>();
        // Single instances from here on: the pointers resolved below must be the very objects that
        // the states receive by injection, or a test would read a score that no state writes.
        container.Bind<FoodFactory>().AsSingle();
        container.BindInterfacesAndSelfTo<Game>().AsSingle();
        container.Bind<GameResult>().AsSingle();
        container.Bind<StateController>().AsSingle();
        container.Bind<ScreenTemplates>().FromValue({&gameScreen}).WhenInjectedInto<ScreenFactory>();
        // A transform is a very general type to bind, so the condition keeps the screen root from
        // reaching another class that asks for one.
        container.Bind<engine::Transform>()
            .FromInstance(screenRoot.transform())
            .WhenInjectedInto<ScreenFactory>();
        container.BindInterfacesAndSelfTo<ScreenFactory>().AsSingle();
        // Injects the components already standing in the scene, so it has to follow the last
        // binding. The screen does not exist yet; the factory makes it below.
        container.InjectScene();

        // Resolved before the screen, because Create takes the controller as its argument.
        controller = &container.Resolve<StateController>();
        screen = &container.Resolve<ScreenFactory>().Create<GameState>(controller);
        game = &container.Resolve<Game>();
        result = &container.Resolve<GameResult>();
        engine.Frame();  // the camera and the inputs start; the field waits for the level
    }

    // A level starts: the application switches to the game screen. For a later level the screen
    // is left first, as the main menu's pass-through does.
    void EnterGame() {
        controller->SetCurrentState(nullptr);
        controller->ExecuteState<GameState>();
    }
    void Frames(int n) { engine.RunFrames(n); }
    // One frame `seconds` of wall time after the previous one, with a tap in it.
    void Tap(double seconds) {
        // The clock moves before the frame runs, so the tap is read at the new time. Zero is
        // allowed and leaves the reading unchanged. Game time still moves by one frame whatever
        // the value: Taps(60, 0.1) adds 6 s of wall time but only 1 s of game time, which stays
        // within the bonus phase's 7 s display time.
        platform.ManualWall().Advance(seconds);
        platform.SetNextPointer({.down = true});
        engine.Frame();
    }
    void Taps(int count, double every) {
        for (int i = 0; i < count; ++i) Tap(every);
    }

    // The state of the screen's own machine, one level below the controller, which switches whole
    // screens.
    GameLoopState* Current() const { return screen->States().Current(); }
    template <class T>
    T& Panel() const {
        // The argument true includes inactive objects. Panels are hidden for much of a test, and
        // without it the search would find nothing to dereference for a hidden one.
        return *screen->gameObject().GetComponentInChildren<T>(true);
    }
    template <class T>
    T& ButtonOf() const {
        // Works by marker type, which is enough because the template holds one button of each
        // type. Hidden buttons are found too, so a test can hit one whose panel has been left.
        return *screen->gameObject().GetComponentInChildren<T>(true);
    }
    engine::ui::Label& Label(const char* name) const {
        // The label must sit on the named object itself, not on a child. "Value" names two labels
        // and is therefore no use here.
        return *FindIn(screen->gameObject(), name)->GetComponent<engine::ui::Label>();
    }
    GameObject& Object(const char* name) const { return *FindIn(screen->gameObject(), name); }
    EdibleFood& Food(int weight) {
        // A new object for each call, placed outside the field and the spawn loop, so it can be
        // handed straight to head->Eat. Its weight is what the head gains: Food(10) takes a weight
        // of 0 to 10.
        auto& food = scene.CreateObject("Food").AddComponent<EdibleFood>();
        food.SetWeight(weight);
        return food;
    }
    // Reads the material that the belt's renderer shares, so it shows the scrolling without going
    // through the conveyor.
    glm::vec2 BeltOffset() const { return belt->GetTextureOffset(engine::Material::MainTex); }

    // The order of these members matters. The engine takes the platform, the prefabs take the
    // assets scene and the container takes the live scene, so each is declared after what it
    // refers to; destruction runs in reverse, and the container goes before the scenes.
    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    engine::Scene& scene = engine.scene();
    engine::Scene assets{false};
    engine::Prefab apple{"Apple", assets, [](GameObject& root) { root.AddComponent<EdibleFood>(); }};
    engine::Prefab mushroom{"Mushroom", assets, [](GameObject& root) { root.AddComponent<PoisonedFood>(); }};
    engine::Prefab gameScreen{"GameScreen", assets, BuildGameScreen};
    GameSettings settings{"", true, true, true};
    // The camera starts at this preset. It differs from stage only in depth, -12 against -10, so
    // the move at the start of a level is a shift of 2 along z.
    const CameraPreset menu{{0.f, 1.f, -12.f}, {0.f, 0.f, 0.f}};
    const CameraPreset stage{{0.f, 1.f, -10.f}, {0.f, 0.f, 0.f}};
    const CameraPreset close{{0.f, 2.f, -4.f}, {10.f, 0.f, 0.f}};
    // Kept here as well as in the renderer, so tests can set an offset before a level starts and
    // read it afterwards.
    std::shared_ptr<engine::Material> belt = std::make_shared<engine::Material>("Belt");

    // Non-owning pointers into the scene and the container. The constructor fills them, so they
    // can be used from the first line of a test.
    GameScene* field = nullptr;
    HeadView* head = nullptr;
    engine::Animator* animator = nullptr;
    ConveyorController* conveyor = nullptr;
    SpawnPoints* points = nullptr;
    CameraController* camera = nullptr;
    PlayerInput* input = nullptr;
    PlayerMultiplyInput* taps = nullptr;
    engine::di::Container container{scene};
    StateController* controller = nullptr;
    GameState* screen = nullptr;
    Game* game = nullptr;
    GameResult* result = nullptr;

private:
    static GameObject* FindIn(GameObject& root, const std::string& name) {
        GameObject* found = nullptr;
        root.Visit(true, [&](const GameObject& go) {
            // The visitor hands out const objects although the root is not const, so the cast only
            // restores the access the caller already had.
            if (go.name() == name) found = const_cast<GameObject*>(&go);
            return found == nullptr;
        });
        // Puts the name that was looked for into the failure message.
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    void BuildField() {
        GameObject& root = scene.CreateObject("Field");
        field = &root.AddComponent<GameScene>();
        // Switched off before the children are added, so none of them is ever active in the
        // hierarchy ahead of the first level.
        root.SetActive(false);  // shown by the start of a level

        GameObject& headObject = Child(root, "Head");
        // The drag tests rely on this height and depth: steering may change x alone, and they
        // expect 0.3 and 2 to remain.
        headObject.transform().SetPosition({0.f, 0.3f, 2.f});
        animator = &headObject.AddComponent<engine::Animator>(test::MakeHeadController());
        head = &headObject.AddComponent<HeadView>();
        head->SetAnimator(*animator);
        head->SetLowerTeeth(Child(headObject, "LowerTeeth").AddComponent<engine::MeshRenderer>());
        // Makes a child with a feedback player that already holds a sound, and returns pointers to
        // both because the head's setters need each of them. The haptic part is added afterwards,
        // for good and bad bites only; the tap bundle has none.
        auto bundle = [&](const char* name) {
            auto& player = Child(headObject, name).AddComponent<engine::FeedbackPlayer>();
            return std::make_pair(&player, &player.Add<engine::SoundFeedback>(engine::SoundId::Bite));
        };
        auto [good, goodSound] = bundle("Good");
        auto [bad, badSound] = bundle("Bad");
        auto [tap, tapSound] = bundle("Tap");
        head->SetGoodFeedback(*good, *goodSound, good->Add<engine::HapticFeedback>());
        head->SetBadFeedback(*bad, *badSound, bad->Add<engine::HapticFeedback>());
        head->SetMultiplyFeedback(*tap, *tapSound);

        GameObject& beltObject = Child(root, "Belt");
        // The renderer gets the shared belt material and no copy of its settings, which is what
        // lets BeltOffset follow the conveyor.
        auto& renderer = beltObject.AddComponent<engine::MeshRenderer>(engine::Mesh{}, belt);
        conveyor = &beltObject.AddComponent<ConveyorController>();
        conveyor->SetRenderer(renderer);

        GameObject& pointsObject = Child(root, "SpawnLoop");
        points = &pointsObject.AddComponent<SpawnPoints>();
        // Two lanes at x = -0.8 and 0.8, inside the -1 to 1 the head can be steered across. The
        // half turn about y points each one's forward axis along -z, from z = 33 towards the head
        // at z = 2.
        for (float x : {-0.8f, 0.8f}) {
            GameObject& p = Child(pointsObject, "Point");
            p.transform().SetPosition({x, 2.2f, 33.f});
            p.transform().SetEulerAngles({0.f, 180.f, 0.f});
            p.AddComponent<ThingsSpawn>();
        }
    }
};

class StatesTest : public ::testing::Test, public GameWorld {};

// The arrow's angle about z in -180..180 degrees.
inline float AngleZ(const engine::Transform& t) {
    // remainder subtracts the nearest multiple of 360, so 356 becomes -4 and 274 becomes -86,
    // while 86 stays as it is. Tests can then compare with signed angles directly.
    return std::remainder(t.eulerAngles().z, 360.f);
}

}  // namespace states_test
