#include "content/Screens.h"

#include <array>

#include "content/Juice.h"
#include "content/art/UiKit.h"
#include "engine/ui/CanvasGroup.h"
#include "game/states/CompleteState.h"
#include "game/states/EndState.h"
#include "game/states/GameState.h"
#include "game/states/LoadingState.h"
#include "game/states/MainMenuState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/states/StartupState.h"
#include "game/ui/ButtonMarkers.h"
#include "game/ui/LinkNotice.h"
#include "game/ui/PoisonWidget.h"
#include "game/ui/ProgressWidget.h"

namespace chowline::content {

namespace {

using engine::GameObject;
namespace ui = engine::ui;

const glm::vec2 Top{0.5f, 1.f}, Centre{0.5f, 0.5f}, Bottom{0.5f, 0.f}, TopRight{1.f, 1.f};

template <class T>
T& Marker(ui::Button& button) {
    return button.gameObject().AddComponent<T>();
}

// An on/off switch of the pause menu: the icon on a round plate, struck through and greyed when off.
template <class T>
void Switch(const UiKit& kit, GameObject& parent, const char* name, const char* icon, glm::vec2 offset) {
    GameObject& plate = kit.Box(parent, std::string(name) + "Plate", Centre, {150, 150}, offset);
    plate.AddComponent<ui::Image>().sprite =
        ui::MakeSprite("SwitchPlate", {1.f, 1.f, 1.f, 0.14f}, ui::SpriteShape::Circle);
    auto& button = kit.Button(plate, name, UiKit::Icon(icon, palette::Good), Centre, {110, 110});
    auto& marker = Marker<T>(button);
    marker._settingButton = button;
    marker._spriteOn = UiKit::Icon(icon, palette::Good);
    marker._spriteOff = UiKit::Icon(std::string(icon) + "_off", {0.62f, 0.62f, 0.68f, 1.f});
    marker._spriteStateOn.pressedSprite = UiKit::Icon(icon, {0.2f, 0.6f, 0.25f, 1.f});
    marker._spriteStateOff.pressedSprite = UiKit::Icon(std::string(icon) + "_off", {0.4f, 0.4f, 0.45f, 1.f});
    kit.Text(plate, "Label", name, 28, {0.5f, 0.f}, {220, 40}, {0, -30});
}

// A link of the pause menu: a light button with an icon and its name.
template <class T>
void Link(const UiKit& kit, GameObject& parent, const char* name, const char* icon, const std::string& url,
          glm::vec2 offset) {
    auto& button = kit.Button(parent, name, UiKit::Round(name, palette::Paper), Centre, {440, 84}, offset);
    kit.Picture(button.gameObject(), "Icon", UiKit::Icon(icon, palette::Ink), {0.f, 0.5f}, {48, 48}, {50, 0});
    kit.Text(button.gameObject(), "Caption", name, 36, Centre, {320, 84}, {30, 0}, palette::Ink);
    Marker<T>(button)._url = url;
}

// A wide coloured button with an icon before its caption.
ui::Button& Action(const UiKit& kit, GameObject& parent, const char* name, const char* icon,
                   const char* caption, glm::vec4 colour, glm::vec2 offset) {
    auto& button = kit.Button(parent, name, UiKit::Round(name, colour), Bottom, {380, 100}, offset);
    kit.Picture(button.gameObject(), "Icon", UiKit::Icon(icon, palette::Ink), {0.f, 0.5f}, {50, 50}, {52, 0});
    kit.Text(button.gameObject(), "Caption", caption, 40, Centre, {300, 100}, {28, 0}, palette::Ink);
    return button;
}

void BuildLoading(GameObject& root, const UiKit& kit, const ContentData& data) {
    auto& state = root.AddComponent<LoadingState>();
    GameObject& panel = kit.Panel(root, "LoadingPanel");
    auto& group = panel.AddComponent<ui::CanvasGroup>();
    panel.AddComponent<ui::Image>().color = palette::Ink;
    auto& label = kit.Text(panel, "LoadingLabel", data.scene.loadingText, 56, Centre, {500, 100});
    state.SetLoadingLabel(label);
    state.SetLoadingPanel(group);
    state.SetLoadingDelay(data.scene.timings.loadingDelay);
    state.SetBlinkDelay(data.scene.timings.blinkDelay);
}

void BuildMainMenu(GameObject& root, const UiKit& kit) {
    root.AddComponent<MainMenuState>();
    root.AddComponent<ui::Image>().color = palette::Ink;
    kit.Text(root, "Title", "CHOWLINE", 90, Centre, {520, 140}, {0, 200}, palette::Accent);
    Marker<PlayGameButton>(kit.Button(root, "Play", UiKit::Round("Play", palette::Accent), Centre, {320, 110},
                                      {0, -80}, "PLAY"));
}

void BuildStartup(GameObject& panel, const UiKit& kit) {
    panel.AddComponent<StartupState>();
    kit.Text(panel, "Ready", "GET READY", 64, Centre, {500, 100}, {0, 120}, palette::Paper);
}

void BuildPlay(GameObject& panel, const UiKit& kit, const ContentData& data) {
    auto& play = panel.AddComponent<PlayState>();
    play.SetDisplayDelay(data.scene.timings.startupDisplayDelay);
    play.SetLevelIndicator(kit.Text(panel, "LevelIndicator", "Level\n1", 40, Top, {300, 110}, {0, -80}));
    kit.Picture(panel, "PauseBack", ui::MakeSprite("PauseBack", palette::Shade, ui::SpriteShape::Circle),
                TopRight, {104, 104}, {-70, -70});
    Marker<PauseMenuButton>(
        kit.Button(panel, "Pause", UiKit::Icon("pause", palette::Paper), TopRight, {64, 64}, {-70, -70}));

    GameObject& progress = kit.Box(panel, "Progress", Top, {440, 90}, {0, -175});
    auto& pw = progress.AddComponent<ProgressWidget>();
    kit.Picture(progress, "Track", UiKit::Round("Track", {0, 0, 0, 0.35f}), Centre, {440, 36});
    pw._slider = kit.Bar(progress, "Slider", Centre, {430, 28});
    pw._pointValue = kit.Text(progress, "Kg", "0 kg", 34, Centre, {440, 40}, {0, -42});

    // The countdown in one line with its draining bar, over the weight's figure (good food adds
    // nothing while it runs) and clear of the belt's tunnel, so the food coming out stays in sight.
    GameObject& poison = kit.Box(panel, "Poison", Top, {440, 44}, {0, -217});
    auto& poisonWidget = poison.AddComponent<PoisonWidget>();
    poisonWidget._poisonText = data.scene.poisonCaption;
    kit.Picture(poison, "Back", UiKit::Round("PoisonBack", palette::Shade), Centre, {440, 44});
    auto& bar = kit.Picture(poison, "Bar", UiKit::Flat("PoisonBar", palette::Poison), Centre, {430, 34});
    poisonWidget._progressBar = bar;
    poisonWidget._pointValue = kit.Text(poison, "Seconds", data.scene.poisonCaption + ": 0", 30, Centre,
                                        {440, 44}, {0, 0}, palette::Paper);

    // The start-up hint: visible only in the first level after launch.
    GameObject& hint = kit.Box(panel, "StartupPanel", Bottom, {480, 150}, {0, 100});
    hint.AddComponent<ui::Image>().sprite = UiKit::Round("Hint", palette::Shade);
    auto& startButton = hint.AddComponent<ui::Button>();
    startButton.targetGraphic = hint.GetComponent<ui::Image>();
    hint.AddComponent<StartupGameButton>();
    kit.Picture(hint, "Hand", UiKit::Icon("hand", palette::Paper), Centre, {120, 120}, {-160, 0});
    kit.Text(hint, "Text", data.scene.startupHint, 44, Centre, {320, 120}, {60, 0});
    play.SetStartupPanel(hint);
    AddPlayJuice(panel, kit, data, progress, hint);
}

void BuildMultiplier(GameObject& panel, const UiKit& kit, const ContentData& data) {
    auto& state = panel.AddComponent<MultiplierState>();
    const Timings& t = data.scene.timings;
    state.SetDisplayTime(t.multiplierDisplayTime);
    state.SetTargetCPS(t.multiplierTargetCPS);
    state.SetSmoothSpeed(t.multiplierSmoothSpeed);
    state.SetTapFastText(
        kit.Text(panel, "TapFast", data.scene.tapFastText, 80, Top, {520, 130}, {0, -120}, palette::Accent));
    // The gauge above the head: a half disc whose needle turns about the centre of its box.
    GameObject& dial = kit.Box(panel, "Dial", Top, {440, 440}, {0, -480});
    kit.Picture(dial, "Back", UiKit::Icon("dial-face", palette::Shade), Centre, {440, 440});
    kit.Picture(dial, "Low", UiKit::Icon("dial-low", palette::Good), Centre, {440, 440});
    kit.Picture(dial, "Mid", UiKit::Icon("dial-mid", {1.f, 0.8f, 0.2f, 1.f}), Centre, {440, 440});
    kit.Picture(dial, "High", UiKit::Icon("dial-high", {0.95f, 0.3f, 0.2f, 1.f}), Centre, {440, 440});
    kit.Picture(dial, "Face", UiKit::Icon("dial", palette::Paper), Centre, {440, 440});
    GameObject& pivot = kit.Box(dial, "ArrowPivot", Centre, {0, 0});
    kit.Picture(pivot, "Arrow", ui::MakeSprite("Arrow", palette::Accent, ui::SpriteShape::Arrow),
                {0.5f, 0.5f}, {30, 176}, {0, 88});
    kit.Picture(dial, "Hub", ui::MakeSprite("Hub", palette::Accent, ui::SpriteShape::Circle), Centre,
                {40, 40});
    state.SetArrowParent(pivot.transform());
    kit.Picture(panel, "TapsBack", UiKit::Round("TapsBack", palette::Shade), Bottom, {340, 90}, {0, 110});
    state.SetCpsField(kit.Text(panel, "Taps", "0 taps", 52, Bottom, {400, 80}, {0, 110}));
}

void BuildComplete(GameObject& panel, const UiKit& kit, const ContentData& data) {
    auto& state = panel.AddComponent<CompleteState>();
    state.SetDisplayTime(data.scene.timings.completeDisplayTime);
    auto& result =
        kit.Text(panel, "Result", "YOU GAINED 0 KG", 60, Top, {520, 160}, {0, -180}, palette::Accent);
    state.SetResultField(result);
    const std::array<const char*, 3> names{"Snack", "Feast", "Banquet"};
    const std::array<glm::vec4, 3> colours{glm::vec4{0.8f, 0.5f, 0.3f, 1.f},
                                           glm::vec4{0.8f, 0.82f, 0.9f, 1.f},
                                           glm::vec4{1.f, 0.82f, 0.2f, 1.f}};
    // A dark disc behind the medal's ring, so the medal reads over the scenery.
    kit.Picture(panel, "MedalBack", ui::MakeSprite("MedalBack", palette::Shade, ui::SpriteShape::Circle), Top,
                {170, 170}, {0, -443});
    std::array<engine::Ref<ui::Image>, 3> images;
    for (size_t i = 0; i < 3; ++i) {
        auto& image = kit.Picture(panel, names[i], UiKit::Icon(std::string("medal-") + names[i], colours[i]),
                                  Top, {270, 270}, {0, -400});
        image.SetEnabled(false);
        images[i] = image;
    }
    state.SetImages(images);
    AddResultJuice(panel, kit, result, images);
}

void BuildPause(GameObject& panel, const UiKit& kit, const ContentData& data) {
    panel.AddComponent<PauseState>();
    panel.AddComponent<ui::Image>().color = palette::Shade;
    kit.Text(panel, "Title", "PAUSED", 72, Top, {480, 120}, {0, -150}, palette::Paper);
    Switch<MusicButton>(kit, panel, "Music", "music", {-170, 230});
    Switch<SoundButton>(kit, panel, "Sound", "sound", {0, 230});
    Switch<VibrButton>(kit, panel, "Vibration", "vibration", {170, 230});
    Link<ContactUsButton>(kit, panel, "Contact us", "mail", data.scene.contactUsUrl, {0, 40});
    Link<PrivacyPolicyButton>(kit, panel, "Privacy policy", "privacy", data.scene.privacyPolicyUrl, {0, -60});
    Link<TermsOfUseButton>(kit, panel, "Terms of use", "terms", data.scene.termsOfUseUrl, {0, -160});
    Marker<ContinueGameButton>(Action(kit, panel, "Continue", "play", "CONTINUE", palette::Good, {0, 300}));
    Marker<ExitGameButton>(Action(kit, panel, "Exit", "close", "END LEVEL", palette::Accent, {0, 170}));
    // Below the buttons: the message when a link cannot be opened, hidden until then.
    GameObject& notice = kit.Box(panel, "LinkNotice", Bottom, {500, 90}, {0, 62});
    auto& group = notice.AddComponent<ui::CanvasGroup>();
    kit.Picture(notice, "Plate", UiKit::Round("NoticePlate", palette::Ink), Centre, {500, 90});
    auto& linkNotice = notice.AddComponent<LinkNotice>();
    linkNotice._text = data.scene.linkFailedText;
    linkNotice._group = group;
    linkNotice._label = kit.Text(notice, "Text", data.scene.linkFailedText, 28, Centre, {470, 84});
}

void BuildGameScreen(GameObject& root, const UiKit& kit, const ContentData& data) {
    root.AddComponent<GameState>();
    BuildStartup(kit.Panel(root, "StartupState"), kit);
    BuildPlay(kit.Panel(root, "PlayState"), kit, data);
    BuildMultiplier(kit.Panel(root, "MultiplierState"), kit, data);
    BuildComplete(kit.Panel(root, "CompleteState"), kit, data);
    kit.Panel(root, "EndState").AddComponent<EndState>();
    BuildPause(kit.Panel(root, "PauseState"), kit, data);
}

}  // namespace

std::vector<std::unique_ptr<engine::Prefab>> BuildScreenTemplates(engine::Scene& assets,
                                                                  const ContentData& data,
                                                                  glm::ivec2 screenSize) {
    float unit = static_cast<float>(screenSize.y) / 1170.f;
    UiKit kit(unit);
    auto screen = [&](const char* name, auto build) {
        // The builder runs again for every copy: keep the layout by value; the data outlives the templates.
        return std::make_unique<engine::Prefab>(name, assets, [kit, &data, build](GameObject& root) {
            root.AddComponent<ui::RectTransform>().Stretch();
            build(root, kit, data);
        });
    };
    std::vector<std::unique_ptr<engine::Prefab>> out;
    out.push_back(screen("LoadingState",
                         [](GameObject& r, const UiKit& k, const ContentData& d) { BuildLoading(r, k, d); }));
    out.push_back(screen("MainMenuState",
                         [](GameObject& r, const UiKit& k, const ContentData&) { BuildMainMenu(r, k); }));
    out.push_back(screen(
        "GameState", [](GameObject& r, const UiKit& k, const ContentData& d) { BuildGameScreen(r, k, d); }));
    return out;
}

}  // namespace chowline::content
