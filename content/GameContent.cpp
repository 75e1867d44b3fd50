/*
 * Builds the game's one scene in code from the loaded content. The constructor makes the settings,
 * then the food and screen templates, then the scene's objects, and composes the dependency
 * container last. The installers receive plain pointers to templates owned by this class, so
 * templates are made before the scene and outlive it: the destructor empties the scene before the
 * members go. The accessors look things up in the finished container or scene, so they depend on
 * that composition.
 */
#include "content/GameContent.h"

#include <stdexcept>

#include "content/Screens.h"
#include "content/art/FieldArt.h"
#include "content/art/FoodArt.h"
#include "content/art/HeadArt.h"
#include "content/art/Looks.h"
#include "engine/anim/Animator.h"
#include "engine/di/SceneContext.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/HapticFeedback.h"
#include "engine/feedback/ParticleFeedback.h"
#include "engine/feedback/SoundFeedback.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/app/AppEntry.h"
#include "game/app/AppRoot.h"
#include "game/app/GameResult.h"
#include "game/app/GameScene.h"
#include "game/app/Installers.h"
#include "game/app/RootConveyor.h"
#include "game/app/ScreenRoot.h"
#include "game/app/SpawnLoop.h"
#include "game/app/StateController.h"
#include "game/head/HeadView.h"
#include "game/input/PlayerInput.h"
#include "game/input/PlayerMultiplyInput.h"
#include "game/services/AmplitudeHelper.h"
#include "game/services/TrackingRequesteriOS.h"
#include "game/settings/GameSettings.h"
#include "game/states/GameState.h"
#include "game/ui/SafeArea.h"
#include "game/world/CameraController.h"
#include "game/world/ConveyorController.h"
#include "game/world/EdibleFood.h"
#include "game/world/Game.h"
#include "game/world/MouthCollider.h"
#include "game/world/PoisonedFood.h"
#include "game/world/SpawnPoints.h"
#include "game/world/ThingsSpawn.h"

namespace chowline::content {

using engine::GameObject;

GameContent::GameContent(engine::Engine& engine, ContentData data, bool startsAnalytics)
    : _engine(engine), _data(std::move(data)), _startsAnalytics(startsAnalytics) {
    // Refers to the member, because the `data` parameter has been moved from by now.
    const SceneSpec& s = _data.scene;
    _settings =
        std::make_shared<GameSettings>(engine.platform().DataDir().string(), s.musicOn, s.soundOn, s.vibrOn);
    // Has to run before BuildScene, which hands pointers to these templates to the installers.
    BuildTemplates();
    BuildScene();
}

GameContent::~GameContent() {
    // Members are destroyed after this body, so emptying the scene here means its objects go while
    // the templates and `_assets` still exist. The loop asks for the roots afresh each time and
    // relies on DestroyImmediate taking the root out of the list at once. It clears every root in
    // the engine's scene, whoever created it.
    engine::Scene& scene = _engine.scene();
    while (!scene.roots().empty()) scene.DestroyImmediate(*scene.roots().back());
}

void GameContent::BuildTemplates() {
    // Makes a template whose builder holds its own copy of the food's description, so it does not
    // depend on the reference passed in here.
    auto food = [&](const FoodSpec& authored) {
        return std::make_unique<engine::Prefab>(authored.name, _assets, [authored](GameObject& root) {
            if (authored.poisoned) {
                root.AddComponent<PoisonedFood>().SetAffectTime(authored.affectTime);
            } else {
                root.AddComponent<EdibleFood>();
            }
            // Whichever component was added is found again through FoodItem, so the shared
            // settings are written once. The result is used unchecked: both food classes have to
            // be FoodItems.
            FoodItem& item = *root.GetComponent<FoodItem>();
            item.SetWeight(authored.weight);
            item.DestroyTimer = authored.destroyTimer;
            BuildFoodLooks(root, authored);
            // Comes after BuildFoodLooks because nothing else in this builder could have given the
            // root a feedback player to find.
            item.CollisionFeedback = root.GetComponentInChildren<engine::FeedbackPlayer>(true);
        });
    };
    // Held by unique_ptr, so a growing vector moves the pointers and not the prefabs; the
    // addresses given to the installers stay valid.
    for (const auto& f : _data.good) _good.push_back(food(f));
    for (const auto& f : _data.bad) _bad.push_back(food(f));
    _screens = BuildScreenTemplates(_assets, _data);
}

void GameContent::BuildScene() {
    engine::Scene& scene = _engine.scene();
    const SceneSpec& s = _data.scene;

    // The entry: composition root, the routine host, analytics and the tracking signal.
    GameObject& entry = scene.CreateObject("Entry");
    _entry = &entry;
    auto& context = entry.AddComponent<engine::di::SceneContext>();
    entry.AddComponent<AppEntry>();
    scene.CreateObject("AppRoot", &entry.transform()).AddComponent<AppRoot>();
    auto& amplitude = scene.CreateObject("Analytics").AddComponent<AmplitudeHelper>();
    auto& tracking = scene.CreateObject("Tracking").AddComponent<Helpers::TrackingRequesteriOS>();
    // Analytics starts once per launch, when the tracking request is done.
    // A game built again within the launch (a content reload) has started it already.
    tracking.OnTrackingDone.Subscribe(
        [helper = engine::Ref<AmplitudeHelper>(amplitude), started = !_startsAnalytics]() mutable {
            // The lambda is mutable so that `started` lasts from one signal to the next. In a
            // first build it begins as false: the first signal starts analytics, a second one
            // returns here. In a rebuild with `_startsAnalytics` false it begins as true and no
            // signal gets through. The Ref is tested because the helper object may be gone by
            // then.
            if (started || !helper) return;
            started = true;
            helper->StartMe();
        });

    // The camera, outside the playing field so it stays while the field is hidden.
    GameObject& cameraObject = scene.CreateObject("Main Camera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetMain(true);
    camera.SetFieldOfView(s.stage.FieldOfView);
    cameraObject.transform().SetPosition(s.menu.Position);
    cameraObject.transform().SetEulerAngles(s.menu.Rotation);
    cameraObject.AddComponent<CameraController>(s.menu, s.stage, s.head);

    // The inputs.
    GameObject& input = scene.CreateObject("Input");
    input.AddComponent<PlayerInput>();
    auto& taps = input.AddComponent<PlayerMultiplyInput>();
    (void)taps;

    // The playing field.
    GameObject& field = scene.CreateObject("GameScene");
    field.AddComponent<GameScene>();
    BuildFieldLooks(field, s);
    GameObject& conveyor = Group(field, "Conveyor", s.beltPosition);
    conveyor.AddComponent<RootConveyor>();
    auto& controller = conveyor.AddComponent<ConveyorController>();
    controller.SetRenderer(BuildBeltLooks(conveyor, s));

    GameObject& spawnLoop = Group(field, "SpawnPoints");
    spawnLoop.AddComponent<SpawnLoop>();
    spawnLoop.AddComponent<SpawnPoints>();
    for (size_t i = 0; i < s.spawnPoints.size(); ++i) {
        GameObject& p = Group(spawnLoop, "Point" + std::to_string(i), s.spawnPoints[i]);
        p.transform().SetEulerAngles({0, 180, 0});  // food rolls towards the camera (world -z)
        p.AddComponent<ThingsSpawn>();
    }

    GameObject& headObject = Group(field, "Head", s.headPosition);
    auto& head = headObject.AddComponent<HeadView>();
    // The two settings of `head.mouth` are used apart: the centre goes to BuildHeadLooks, the size
    // to the collider on the mouth part it returns. MouthCollider sits on the same object as that
    // box.
    HeadParts parts = BuildHeadLooks(headObject, s.mouthCenter);
    auto& mouthVolume = parts.mouth->AddComponent<engine::BoxCollider>(s.mouthSize);
    // A trigger reports contact without blocking, so food can pass through the mouth's box.
    mouthVolume.SetIsTrigger(true);
    head.SetCollider(parts.mouth->AddComponent<MouthCollider>());
    auto& animator = headObject.AddComponent<engine::Animator>(MakeHeadController());
    head.SetAnimator(animator);
    // Used unchecked, so BuildHeadLooks must have put a MeshRenderer on the lower teeth. HeadView
    // receives it switched off.
    auto& teeth = *parts.lowerTeeth->GetComponent<engine::MeshRenderer>();
    teeth.SetEnabled(false);
    head.SetLowerTeeth(teeth);
    // Bursts stay small and short: a bite is a quick splash at the mouth, and bonus taps (many a
    // second, right in front of the close-up camera) only a few sparks each.
    auto bundle = [&](const char* name, engine::SoundId sound, glm::vec4 colour, int count,
                      float lifetime) -> engine::FeedbackPlayer& {
        // Gives each kind of feedback its own object under the lips, with a sound and a burst. The
        // player is returned so that the caller can add haptics, which the tap feedback goes
        // without.
        auto& player = Group(*parts.lips, name).AddComponent<engine::FeedbackPlayer>();
        player.Add<engine::SoundFeedback>(sound);
        player.Add<engine::ParticleFeedback>(count, colour, lifetime);
        return player;
    };
    auto& good = bundle("GoodFeedback", engine::SoundId::Bite, {1.f, 0.85f, 0.2f, 1.f}, 10, 0.35f);
    auto& goodHaptics = good.Add<engine::HapticFeedback>();
    // HeadView gets the sound and the haptics separately besides the player that owns them. Get
    // can be dereferenced here because `bundle` has just added a SoundFeedback.
    head.SetGoodFeedback(good, *good.Get<engine::SoundFeedback>(), goodHaptics);
    auto& bad = bundle("BadFeedback", engine::SoundId::PoisonedBite, {0.5f, 1.f, 0.2f, 1.f}, 10, 0.35f);
    auto& badHaptics = bad.Add<engine::HapticFeedback>();
    head.SetBadFeedback(bad, *bad.Get<engine::SoundFeedback>(), badHaptics);
    // Fewer and shorter sparks than a bite's, because taps overlap: at ten taps a second, 3 sparks
    // of 0.18 s leave about 5 alive at a time, while 10 of 0.35 s would leave 35.
    auto& multiply = bundle("TapFeedback", engine::SoundId::Tap, {1.f, 0.9f, 0.5f, 0.8f}, 3, 0.18f);
    head.SetMultiplyFeedback(multiply, *multiply.Get<engine::SoundFeedback>());

    // The user interface: the canvas, the safe-area panel that is the screen root.
    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::Canvas>();
    canvas.AddComponent<engine::ui::EventSystem>();
    GameObject& safe = scene.CreateObject("SafeArea", &canvas.transform());
    safe.AddComponent<engine::ui::RectTransform>().Stretch();
    safe.AddComponent<SafeArea>();
    auto& screenRoot = safe.AddComponent<ScreenRoot>();
    // Placed on the canvas itself, outside the safe-area panel that holds the screens.
    BuildTurnUprightCard(canvas);

    // The installers, in the order the context runs them.
    auto& startup = entry.AddComponent<StartupInstaller>();
    auto& stateController = entry.AddComponent<StateControllerInstaller>();
    auto& screens = entry.AddComponent<ScreenInstaller>();
    for (const auto& t : _screens) screens._screenLayouts.push_back(t.get());
    screens._screenRoot = screenRoot;
    auto& settings = entry.AddComponent<SettingsInstaller>();
    settings._levelSettings = _data.levels;
    // The same shared object that settings() returns, so a change made through either is seen by
    // both.
    settings._gameSettings = _settings;
    auto& main = entry.AddComponent<MainInstaller>();
    auto& game = entry.AddComponent<GameInstaller>();
    for (const auto& t : _good) game._goodFood.push_back(t.get());
    for (const auto& t : _bad) game._badFood.push_back(t.get());
    auto& gameStates = entry.AddComponent<GameStateInstaller>();
    context.AddInstaller(startup)
        .AddInstaller(stateController)
        .AddInstaller(screens)
        .AddInstaller(settings)
        .AddInstaller(main)
        .AddInstaller(game)
        .AddInstaller(gameStates);
    // Stays last: the game starts from here, so the objects above must be wired and the
    // installers' fields filled by now.
    context.Compose();
}

// Goes through `_entry`, which BuildScene sets, so it must not be called before that.
engine::di::Container& GameContent::container() const {
    return _entry->GetComponent<engine::di::SceneContext>()->container();
}
Game& GameContent::game() const {
    return container().Resolve<Game>();
}
HeadView& GameContent::head() const {
    return container().Resolve<HeadView>();
}
GameResult& GameContent::result() const {
    return container().Resolve<GameResult>();
}
// Searches the scene instead of the container, inactive objects included, since the game screen
// may be hidden when asked for. A missing screen is an exception because the result is a
// reference.
GameState& GameContent::gameScreen() const {
    auto* screen = _engine.scene().FindObjectOfType<GameState>(true);
    if (!screen) throw std::logic_error("The game screen was not created");
    return *screen;
}

}  // namespace chowline::content
