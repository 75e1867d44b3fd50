/*
 * Drives the end of a level through both of its ways, the result screen running out and the exit
 * button, and checks the score display, the level advance and the route back into the game screen.
 * The fixture builds a small world and runs two state machines: the controller switches whole
 * screens, while the inner machine switches panels inside the game screen. Entering the end panel
 * makes the controller pass through the main menu into the game screen again. Time moves only
 * through engine frames, so each expectation is tied to a frame count. A panel's exit work waits
 * for its slide-out, although the machine names the new state at once.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/HapticFeedback.h"
#include "engine/feedback/SoundFeedback.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/app/GameResult.h"
#include "game/app/GameScene.h"
#include "game/app/StateMachine.h"
#include "game/head/HeadTestController.h"
#include "game/head/HeadView.h"
#include "game/services/AmplitudeHelper.h"
#include "game/states/CompleteState.h"
#include "game/states/EndState.h"
#include "game/states/MainMenuState.h"
#include "game/states/MenuFixture.h"
#include "game/ui/ButtonMarkers.h"
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/EdibleFood.h"
#include "game/world/FoodFactory.h"
#include "game/world/Game.h"
#include "game/world/ItemSpawn.h"
#include "game/world/PoisonedFood.h"
#include "game/world/SpawnPoints.h"
#include "game/world/ThingsSpawn.h"

using namespace chowline;

namespace states_test {
namespace {

constexpr int SlideFrames = 15;  // 0.25 s at 1/60 s

// A level in progress: the playing field (head, belt, spawn points, camera), the game session,
// the application states with the game screen current, and the game screen's machine over the
// completion and end panels and the play state's stand-in, which carries the exit button.
class LevelEndTest : public MenuFixture {
protected:
    // The bindings come first, then injection, then the screens, and the panels last, because each
    // step resolves what the earlier ones registered. The member initialisers have already created
    // the scene objects by the time this body runs.
    LevelEndTest() {
        head.SetAnimator(headObject.AddComponent<engine::Animator>(test::MakeHeadController()));
        head.SetLowerTeeth(teeth);
        // The good and the bad feedback take the same wiring, so the loop goes over the two
        // setters and gives each a player of its own with one sound and one haptic part.
        for (auto set : {&HeadView::SetGoodFeedback, &HeadView::SetBadFeedback}) {
            auto& player = Child("Bundle", headObject).AddComponent<engine::FeedbackPlayer>();
            (head.*set)(player, player.Add<engine::SoundFeedback>(engine::SoundId::Bite),
                        player.Add<engine::HapticFeedback>());
        }
        auto& tap = Child("Tap", headObject).AddComponent<engine::FeedbackPlayer>();
        head.SetMultiplyFeedback(tap, tap.Add<engine::SoundFeedback>(engine::SoundId::Tap));
        for (float x : {-0.8f, 0.8f})
            Child("Point", pointsObject).AddComponent<ThingsSpawn>().transform().SetPosition({x, 2.2f, 33.f});

        // Two levels are needed so that there is a next one to advance to: index 0 has a target of
        // 100 and index 1 a target of 50.
        container.Bind<LevelSettingsArray>().FromValue(
            LoadLevelSettingsFromText(R"([{"_targetWeight": 100, "_progressStages": 5},
                                          {"_targetWeight": 50, "_progressStages": 5}])"));
        container.Bind<SpawnPoints>().FromInstance(points);
        // The order of the two lists carries meaning: edible templates first, poisoned ones
        // second.
        container.Bind<FoodTemplateArrays>()
            .FromValue({FoodTemplateList{&apple}, FoodTemplateList{&mushroom}})
            .WhenInjectedInto<FoodFactory>();
        container.Bind<FoodFactory>().AsSingle();
        container.Bind<HeadView>().FromInstance(head);
        container.Bind<ConveyorController>().FromInstance(conveyor);
        container.Bind<Game>().AsSingle();
        container.Bind<GameResult>().AsSingle();
        container.Bind<StateController>().FromInstance(controller);
        container.Bind<GameScene>().FromInstance(field);
        container.Bind<CameraController>().FromInstance(camera);
        ScreenFactory& factory = Factory(
            {&Template("MainMenu", [](engine::GameObject& root) { root.AddComponent<MainMenuState>(); })});
        container.InjectGameObject(headObject);
        container.InjectGameObject(conveyor.gameObject());
        game = &container.Resolve<Game>();
        result = &container.Resolve<GameResult>();
        menu = &factory.Create<MainMenuState>();
        gameScreen = &GameScreen();
        controller.PushState(*menu).PushState(*gameScreen);
        controller.ExecuteState<GameState>();

        auto& label = Child("Result", complete.gameObject()).AddComponent<engine::ui::Label>();
        for (size_t i = 0; i < images.size(); ++i) {
            images[i] = &Child("Picture", complete.gameObject()).AddComponent<engine::ui::Image>();
            // Pictures start disabled, so one found enabled later was switched on by the
            // completion state.
            images[i]->SetEnabled(false);
        }
        complete.SetResultField(&label);
        complete.SetImages({images[0], images[1], images[2]});
        auto& exitControl = Child("Exit", play.gameObject()).AddComponent<engine::ui::Button>();
        exitButton = &exitControl.gameObject().AddComponent<ExitGameButton>();
        exitButton->_button = &exitControl;
        // Each panel is injected before Create hands it the machine, and is pushed last, so the
        // machine holds only prepared states.
        for (GameLoopState* state : std::vector<GameLoopState*>{&play, &complete, &end}) {
            container.InjectGameObject(state->gameObject());
            state->Create(machine);
            machine.PushState(*state);
        }
        // The game screen's exit button behaviour.
        exitButton->AddListener([this] { machine.Execute<EndState>(); });

        engine.Frame();  // the head and the spawn points start
        machine.Execute<IdleState>();
        Frames(SlideFrames);
        // Set after the first entry on purpose: the hook then records the field's visibility only
        // when the next level is entered.
        gameScreen->onEnter = [this] { fieldShownAtNextLevel = field.gameObject().activeSelf(); };
    }

    engine::GameObject& Child(const char* name, engine::GameObject& parent) {
        return scene.CreateObject(name, &parent.transform());
    }
    void Frames(int n) { engine.RunFrames(n); }
    // Gives the indices in ascending order, so comparing with a one-element vector also proves
    // that no second picture is on.
    std::vector<int> EnabledPictures() const {
        std::vector<int> out;
        for (size_t i = 0; i < images.size(); ++i)
            if (images[i]->enabled()) out.push_back(static_cast<int>(i));
        return out;
    }
    const std::string& ResultLine() {
        return complete.gameObject().GetComponentInChildren<engine::ui::Label>()->text();
    }
    // What a finished level leaves behind, checked in both ways of ending it.
    void ExpectNextLevelUnderway(const engine::Log::Capture& log) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "<color=blue>Level 1 completed</color>"));
        // The level index counts from zero while the log counts from one: the log's level 1 is
        // index 0, and finishing it leaves index 1, both in the game and in the stored
        // preferences.
        EXPECT_EQ(game->CurrentLevel(), 1);
        EXPECT_EQ(engine.prefs().GetInt(Game::CurrentLevelKey), 1);
        EXPECT_FALSE(teeth.enabled());  // the head was reset
        // One entry comes from the fixture's constructor and one from the end state. A third would
        // mean that the level was started twice.
        EXPECT_EQ(gameScreen->entered, 2);
        EXPECT_EQ(gameScreen->routeFrom, menu);
        EXPECT_TRUE(fieldShownAtNextLevel);  // hidden only after the main menu's pass
        EXPECT_FALSE(field.gameObject().activeSelf());
    }

    engine::Scene foodAssets{false};
    engine::Prefab apple{"Apple", foodAssets, [](engine::GameObject& r) { r.AddComponent<EdibleFood>(); }};
    engine::Prefab mushroom{"Mushroom", foodAssets,
                            [](engine::GameObject& r) { r.AddComponent<PoisonedFood>(); }};
    engine::GameObject& headObject = scene.CreateObject("Head");
    // Members are initialised in declaration order, and this one uses headObject, so the object
    // has to stay declared above its children and components. The same holds for the prefabs and
    // foodAssets, and for the panels and screenObject.
    engine::MeshRenderer& teeth = Child("LowerTeeth", headObject).AddComponent<engine::MeshRenderer>();
    HeadView& head = headObject.AddComponent<HeadView>();
    ConveyorController& conveyor = scene.CreateObject("Conveyor").AddComponent<ConveyorController>();
    engine::GameObject& pointsObject = scene.CreateObject("SpawnLoop");
    SpawnPoints& points = pointsObject.AddComponent<SpawnPoints>();
    CameraController& camera = scene.CreateObject("Camera").AddComponent<CameraController>();
    GameScene& field = scene.CreateObject("Field").AddComponent<GameScene>();
    engine::GameObject& screenObject = scene.CreateObject("GameScreen");
    IdleState& play = Child("Play", screenObject).AddComponent<IdleState>();
    CompleteState& complete = Child("Complete", screenObject).AddComponent<CompleteState>();
    EndState& end = Child("End", screenObject).AddComponent<EndState>();
    StateMachine<GameLoopState> machine;
    std::array<engine::ui::Image*, 3> images{};
    ExitGameButton* exitButton = nullptr;
    Game* game = nullptr;
    GameResult* result = nullptr;
    MainMenuState* menu = nullptr;
    GameScreenStandIn* gameScreen = nullptr;
    bool fieldShownAtNextLevel = false;
};

TEST_F(LevelEndTest, TheResultShowsTheScoreWithThePictureOfItsRangeWhileTheStateIsCurrent) {
    struct Case {
        int score;
        int picture;
    };
    // The scores sit on both sides of each edge: 49 still gives picture 0 and 50 gives picture 1,
    // 99 gives 1 and 100 gives 2.
    for (Case c : {Case{0, 0}, Case{49, 0}, Case{50, 1}, Case{99, 1}, Case{100, 2}}) {
        SCOPED_TRACE(c.score);
        result->Score = c.score;
        machine.Execute<CompleteState>();
        Frames(SlideFrames);
        EXPECT_EQ(EnabledPictures(), std::vector<int>{c.picture});
        EXPECT_EQ(ResultLine(), "YOU GAINED " + std::to_string(c.score) + " KG");
        // Leaving the state and waiting out the slide runs its exit work, which clears the picture
        // before the next case begins.
        machine.Execute<IdleState>();
        Frames(SlideFrames);
        EXPECT_TRUE(EnabledPictures().empty());
    }
}

TEST_F(LevelEndTest, AfterTheResultTheLevelIsReportedAdvancedAndTheNextOneStartedThroughTheMainMenu) {
    engine::Log::Capture log;
    AmplitudeHelper::LogEventLevelStart(game->FakeLevel());  // what the level's start reported
    ASSERT_TRUE(log.Contains(engine::LogLevel::Info, "<color=blue>Level 1 started</color>"));
    result->Score = 120;
    machine.Execute<CompleteState>();
    Frames(SlideFrames);
    EXPECT_EQ(EnabledPictures(), std::vector<int>{2});
    EXPECT_EQ(ResultLine(), "YOU GAINED 120 KG");

    // The 5 s interval starts in the frame after the slide-in's end.
    Frames(299);
    EXPECT_EQ(machine.Current(), &complete);
    Frames(1);
    EXPECT_EQ(machine.Current(), &end);
    Frames(SlideFrames - 1);
    EXPECT_EQ(EnabledPictures(), std::vector<int>{2});  // shown until its exit work
    // The end state is already current, but the level index has not moved: advancing waits for the
    // result panel's slide-out, which ends in the next frame.
    EXPECT_EQ(game->CurrentLevel(), 0);
    Frames(1);
    EXPECT_TRUE(EnabledPictures().empty());
    ExpectNextLevelUnderway(log);
}

TEST_F(LevelEndTest, TheExitButtonEndsTheLevelTheSameWayAndLetsGoOfTheFoodInPlay) {
    game->Startup();
    // Spawning depends on the passing of frames, so the loop runs until the first item appears and
    // gives up after 200 frames. The assertion below guards the call to front() on an empty list.
    for (int i = 0; i < 200 && game->Spawner().Count() == 0; ++i) {
        engine.Frame();
        game->OnSpawn();
    }
    ASSERT_EQ(game->Spawner().Count(), 1u);
    FoodItem* item = game->Spawner().Items().front();

    engine::Log::Capture log;
    exitButton->Hit();
    // The switch happens within the click itself, while the release of food and the level advance
    // are checked after the slide.
    EXPECT_EQ(machine.Current(), &end);
    Frames(SlideFrames);
    // The item is not destroyed at the level's end but moved under another parent, which is why
    // the pointer taken earlier can still be read.
    EXPECT_EQ(item->transform().parent()->gameObject().name(), "ToReleaseItems");
    ExpectNextLevelUnderway(log);
}

}  // namespace
}  // namespace states_test
