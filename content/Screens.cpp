#include "content/Screens.h"

#include <array>
#include <string_view>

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
#include "game/ui/SafeArea.h"
#include "game/ui/TurnUprightCard.h"

namespace chowline::content {

namespace {

using engine::GameObject;
namespace ui = engine::ui;

// Anchor points as fractions of the parent, x from the left and y from the bottom. An offset is
// added to the anchor, so things hung from Top or TopRight need a negative y to come down into the
// screen, and things at Bottom a positive one.
const glm::vec2 Top{0.5f, 1.f}, Centre{0.5f, 0.5f}, Bottom{0.5f, 0.f}, TopRight{1.f, 1.f};

// Puts a game component on the button's own object and returns it, so that a caller can fill in
// its fields in the same statement, as Link does with the address.
template <class T>
T& Marker(ui::Button& button) {
    return button.gameObject().AddComponent<T>();
}

// An on/off switch of the pause menu: the icon on a round plate, struck through and greyed when off,
// its name under the plate.
template <class T>
void Switch(const UiKit& kit, GameObject& row, const char* name, const char* icon) {
    GameObject& cell = kit.Box(row, std::string(name) + "Switch", Centre, {150, 200});
    GameObject& plate = kit.Box(cell, std::string(name) + "Plate", Top, {150, 150}, {0, -75});
    plate.AddComponent<ui::Image>().sprite =
        ui::MakeSprite("SwitchPlate", {1.f, 1.f, 1.f, 0.14f}, ui::SpriteShape::Circle);
    // The button is the whole plate: a press anywhere on the drawn disc switches.
    auto& button = kit.Button(plate, name, UiKit::Icon(icon, palette::Good), Centre, {110, 110});
    button.hitArea = plate.GetComponent<ui::RectTransform>();
    button.hitShape = ui::HitShape::Circle;
    auto& marker = Marker<T>(button);
    marker._settingButton = button;
    marker._spriteOn = UiKit::Icon(icon, palette::Good);
    marker._spriteOff = UiKit::Icon(std::string(icon) + "_off", {0.62f, 0.62f, 0.68f, 1.f});
    marker._spriteStateOn.pressedSprite = UiKit::Icon(icon, {0.2f, 0.6f, 0.25f, 1.f});
    marker._spriteStateOff.pressedSprite = UiKit::Icon(std::string(icon) + "_off", {0.4f, 0.4f, 0.45f, 1.f});
    kit.Outlined(kit.Text(cell, "Label", name, 28, Bottom, {180, 44}, {0, 22}));
}

// A link of the pause menu: a light button with an icon and its name.
template <class T>
void Link(const UiKit& kit, GameObject& column, const char* name, const char* icon, const std::string& url) {
    auto& button = kit.Button(column, name, UiKit::Round(name, palette::Paper), Centre, {440, 90});
    kit.Picture(button.gameObject(), "Icon", UiKit::Icon(icon, palette::Ink), {0.f, 0.5f}, {48, 48}, {50, 0});
    kit.Text(button.gameObject(), "Caption", name, 36, Centre, {320, 60}, {30, 0}, palette::Ink);
    Marker<T>(button)._url = url;
}

// A wide coloured button with an icon before its caption.
ui::Button& Action(const UiKit& kit, GameObject& parent, const char* name, const char* icon,
                   const char* caption, glm::vec4 colour) {
    auto& button = kit.Button(parent, name, UiKit::Round(name, colour), Centre, {380, 100});
    kit.Picture(button.gameObject(), "Icon", UiKit::Icon(icon, palette::Ink), {0.f, 0.5f}, {50, 50}, {52, 0});
    kit.Text(button.gameObject(), "Caption", caption, 40, Centre, {300, 100}, {28, 0}, palette::Ink);
    return button;
}

// The state component sits on the root, while the CanvasGroup sits on the child panel that holds
// the backdrop and the label. The state is handed the group, so one handle covers both, and it
// takes its two delays from the scene's timings.
void BuildLoading(GameObject& root, const UiKit& kit, const ContentData& data) {
    auto& state = root.AddComponent<LoadingState>();
    GameObject& panel = kit.Panel(root, "LoadingPanel");
    auto& group = panel.AddComponent<ui::CanvasGroup>();
    kit.Backdrop(panel, "Backdrop", palette::Ink);
    auto& label = kit.Text(panel, "LoadingLabel", data.scene.loadingText, 56, Centre, {500, 100});
    state.SetLoadingLabel(label);
    state.SetLoadingPanel(group);
    state.SetLoadingDelay(data.scene.timings.loadingDelay);
    state.SetBlinkDelay(data.scene.timings.blinkDelay);
}

// The state needs no wiring here: the menu is a fixed picture, and its one action is the
// PlayGameButton marker on the button.
void BuildMainMenu(GameObject& root, const UiKit& kit) {
    root.AddComponent<MainMenuState>();
    kit.Backdrop(root, "Backdrop", palette::Ink);
    kit.Outlined(kit.Text(root, "Title", "CHOWLINE", 90, Centre, {520, 140}, {0, 200}, palette::Accent));
    Marker<PlayGameButton>(kit.Button(root, "Play", UiKit::Round("Play", palette::Accent), Centre, {320, 110},
                                      {0, -80}, "PLAY"));
}

// The card between levels, over the whole screen: the belt's stripes running across a dark sky with
// food riding them, a few crumbs about, and on the start-up card the call to get ready on a paper
// plate.
void LevelCard(GameObject& panel, const UiKit& kit, const char* title) {
    GameObject& card = kit.Backdrop(panel, "Card", palette::Ink).gameObject();
    kit.Picture(card, "Halo", ui::MakeSprite("CardHalo", {0.26f, 0.2f, 0.42f, 1.f}, ui::SpriteShape::Circle),
                Centre, {520, 520}, {0, 60});

    // The belt: a tilted band across the card with rails, its stripes and the food on it. It reaches
    // just past the card's sides, so the tilt leaves no gap at the corners and a slide shows little of
    // it beyond the card.
    auto across = [&](GameObject& parent, const std::string& name, float y0, float y1, glm::vec2 lo,
                      glm::vec2 hi) -> GameObject& {
        GameObject& go = parent.scene().CreateObject(name, &parent.transform());
        auto& rect = go.AddComponent<ui::RectTransform>();
        rect.anchorMin = {0.f, y0};
        rect.anchorMax = {1.f, y1};
        kit.Scaled(rect, [lo, hi](ui::RectTransform& r, float u) {
            r.offsetMin = lo * u;
            r.offsetMax = hi * u;
        });
        return go;
    };
    GameObject& belt = across(card, "Belt", 0.5f, 0.5f, {-24, -255}, {24, -45});
    belt.transform().SetLocalEulerAngles({0.f, 0.f, -9.f});
    across(belt, "Band", 0.f, 1.f, {0, 10}, {0, -10}).AddComponent<ui::Image>().sprite =
        UiKit::Flat("CardBand", {0.2f, 0.2f, 0.25f, 1.f});
    constexpr int Stripes = 12;
    for (int i = 0; i < Stripes; ++i)
        kit.Picture(belt, "Stripe", UiKit::Flat("CardStripe", {0.3f, 0.3f, 0.36f, 1.f}),
                    {(static_cast<float>(i) + 0.5f) / Stripes, 0.5f}, {26, 190});
    const glm::vec4 rail{0.8f, 0.3f, 0.16f, 1.f};
    across(belt, "RailTop", 1.f, 1.f, {0, -18}, {0, 0}).AddComponent<ui::Image>().sprite =
        UiKit::Flat("CardRail", rail);
    across(belt, "RailBottom", 0.f, 0.f, {0, 0}, {0, 18}).AddComponent<ui::Image>().sprite =
        UiKit::Flat("CardRail", rail);
    struct Food {
        const char* name;
        glm::vec4 color;
        ui::SpriteShape shape;
        glm::vec2 size, at;
    };
    const Food food[] = {
        {"Tomato", {0.86f, 0.16f, 0.12f, 1.f}, ui::SpriteShape::Circle, {96, 96}, {-185, 20}},
        {"Cheese", {1.f, 0.82f, 0.2f, 1.f}, ui::SpriteShape::RoundedRect, {110, 80}, {-55, 14}},
        {"Apple", palette::Good, ui::SpriteShape::Circle, {90, 90}, {75, 18}},
        {"Carrot", palette::Accent, ui::SpriteShape::RoundedRect, {130, 44}, {195, 8}},
    };
    for (const Food& f : food) {
        GameObject& item =
            kit.Picture(belt, f.name, ui::MakeSprite(f.name, f.color, f.shape), Centre, f.size, f.at)
                .gameObject();
        // A glint on each, and the cheese's holes.
        kit.Picture(item, "Glint", ui::MakeSprite("Glint", {1.f, 1.f, 1.f, 0.55f}, ui::SpriteShape::Circle),
                    {0.3f, 0.72f}, glm::vec2(0.18f * f.size.y));
        if (std::string_view(f.name) == "Cheese")
            for (glm::vec2 hole : {glm::vec2(0.68f, 0.35f), glm::vec2(0.4f, 0.3f), glm::vec2(0.75f, 0.7f)})
                kit.Picture(item, "Hole",
                            ui::MakeSprite("CheeseHole", {0.85f, 0.62f, 0.1f, 1.f}, ui::SpriteShape::Circle),
                            hole, {18, 18});
    }

    // Crumbs in the game's colours.
    const std::array<std::pair<glm::vec4, glm::vec2>, 8> crumbs{{{palette::Accent, {-200, 470}},
                                                                 {palette::Good, {190, 420}},
                                                                 {palette::Paper, {-90, 360}},
                                                                 {palette::Poison, {230, 560}},
                                                                 {palette::Good, {-230, -420}},
                                                                 {palette::Accent, {170, -480}},
                                                                 {palette::Paper, {40, -380}},
                                                                 {palette::Poison, {-120, -540}}}};
    for (const auto& [color, at] : crumbs)
        kit.Picture(card, "Crumb", ui::MakeSprite("Crumb", color, ui::SpriteShape::Circle), Centre, {26, 26},
                    at);

    if (!title) return;
    GameObject& plate = kit.Box(card, "Plate", Centre, {460, 150}, {0, 190});
    plate.AddComponent<ui::Image>().sprite = UiKit::Round("CardPlate", palette::Paper);
    kit.Text(plate, "Title", title, 64, Centre, {420, 120}, {0, 0}, palette::Ink);
}

void BuildStartup(GameObject& panel, const UiKit& kit) {
    panel.AddComponent<StartupState>();
    LevelCard(panel, kit, "GET READY");
}

void BuildPlay(GameObject& panel, const UiKit& kit, const ContentData& data) {
    auto& play = panel.AddComponent<PlayState>();
    play.SetDisplayDelay(data.scene.timings.startupDisplayDelay);
    // The pause button: the icon on a dark disc, pressed anywhere on the disc.
    auto& pauseBack =
        kit.Picture(panel, "PauseBack", ui::MakeSprite("PauseBack", palette::Shade, ui::SpriteShape::Circle),
                    TopRight, {104, 104}, {-70, -70});
    auto& pause =
        kit.Button(panel, "Pause", UiKit::Icon("pause", palette::Paper), TopRight, {64, 64}, {-70, -70});
    pause.hitArea = pauseBack.GetComponent<ui::RectTransform>();
    pause.hitShape = ui::HitShape::Circle;
    Marker<PauseMenuButton>(pause);

    // The head-up column under the top edge: the level, then the weight bar.
    GameObject& hud = kit.Column(panel, "Hud", Top, {440, 200}, {0, -125}, 0);
    play.SetLevelIndicator(kit.Outlined(kit.Text(hud, "LevelIndicator", "Level\n1", 40, Centre, {260, 110})));
    GameObject& barSlot = kit.Box(hud, "BarSlot", Centre, {440, 90});
    GameObject& progress = kit.Box(barSlot, "Progress", Centre, {440, 90});
    auto& pw = progress.AddComponent<ProgressWidget>();
    kit.Picture(progress, "Track", UiKit::Round("Track", {0, 0, 0, 0.35f}), Centre, {440, 36});
    pw._slider = kit.Bar(progress, "Slider", Centre, {430, 28});
    pw._ticks = kit.Box(progress, "StageTicks", Centre, {430, 28});
    pw._tickColor = {palette::Ink.r, palette::Ink.g, palette::Ink.b, 0.7f};
    pw._pointValue = kit.Outlined(kit.Text(progress, "Kg", "0 kg", 34, Centre, {440, 46}, {0, -45}));

    // The countdown in one line with its draining bar, laid over the weight bar while it runs (good
    // food adds nothing then) with the weight's figure still under it, and clear of the belt's
    // tunnel, so the food coming out stays in sight.
    GameObject& poison = kit.Box(barSlot, "Poison", Centre, {440, 44});
    auto& poisonWidget = poison.AddComponent<PoisonWidget>();
    poisonWidget._poisonText = data.scene.poisonCaption;
    kit.Picture(poison, "Back", UiKit::Round("PoisonBack", palette::Shade), Centre, {440, 44});
    auto& bar = kit.Picture(poison, "Bar", UiKit::Flat("PoisonBar", palette::Poison), Centre, {430, 34});
    poisonWidget._progressBar = bar;
    poisonWidget._pointValue = kit.Outlined(kit.Text(poison, "Seconds", data.scene.poisonCaption + ": 0", 30,
                                                     Centre, {440, 44}, {0, 0}, palette::Paper));

    // The start-up hint: visible only in the first level after launch.
    GameObject& hint = kit.Box(panel, "StartupPanel", Bottom, {480, 150}, {0, 100});
    hint.AddComponent<ui::Image>().sprite = UiKit::Round("Hint", palette::Shade);
    auto& startButton = hint.AddComponent<ui::Button>();
    startButton.targetGraphic = hint.GetComponent<ui::Image>();
    hint.AddComponent<StartupGameButton>();
    kit.Picture(hint, "Hand", UiKit::Icon("hand", palette::Paper), Centre, {120, 120}, {-160, 0});
    kit.Outlined(kit.Text(hint, "Text", data.scene.startupHint, 44, Centre, {300, 120}, {60, 0}));
    play.SetStartupPanel(hint);
    AddPlayJuice(panel, kit, data, progress, hint);
}

// Fills the bonus panel. The state gets its timing values, the prompt, the needle's pivot and the
// tap counter; the rest is fixed decoration.
void BuildMultiplier(GameObject& panel, const UiKit& kit, const ContentData& data) {
    auto& state = panel.AddComponent<MultiplierState>();
    const Timings& t = data.scene.timings;
    state.SetDisplayTime(t.multiplierDisplayTime);
    state.SetTargetCPS(t.multiplierTargetCPS);
    state.SetSmoothSpeed(t.multiplierSmoothSpeed);
    // The prompt on a banner: the world (food flying off the belt) passes behind it.
    kit.Picture(panel, "TapFastBanner", UiKit::Round("Banner", palette::Ink), Top, {520, 130}, {0, -120});
    state.SetTapFastText(kit.Outlined(
        kit.Text(panel, "TapFast", data.scene.tapFastText, 80, Top, {500, 120}, {0, -120}, palette::Accent)));
    // The gauge above the head: a half disc whose needle turns about the centre of its box.
    GameObject& dial = kit.Box(panel, "Dial", Top, {440, 440}, {0, -480});
    // The five layers of the dial are drawn in the same 440-unit square, so the coloured sectors
    // and the face line up without offsets. Resize them together, along with the box that holds
    // them.
    kit.Picture(dial, "Back", UiKit::Icon("dial-face", palette::Shade), Centre, {440, 440});
    kit.Picture(dial, "Low", UiKit::Icon("dial-low", palette::Good), Centre, {440, 440});
    kit.Picture(dial, "Mid", UiKit::Icon("dial-mid", {1.f, 0.8f, 0.2f, 1.f}), Centre, {440, 440});
    kit.Picture(dial, "High", UiKit::Icon("dial-high", {0.95f, 0.3f, 0.2f, 1.f}), Centre, {440, 440});
    kit.Picture(dial, "Face", UiKit::Icon("dial", palette::Paper), Centre, {440, 440});
    // The pivot is an empty box of no size at the dial's centre. The needle is 176 long and raised
    // by 88, half its length, so its tail rests on the pivot and turning the pivot swings the tip.
    GameObject& pivot = kit.Box(dial, "ArrowPivot", Centre, {0, 0});
    kit.Picture(pivot, "Arrow", ui::MakeSprite("Arrow", palette::Accent, ui::SpriteShape::Arrow),
                {0.5f, 0.5f}, {30, 176}, {0, 88});
    // Made after the needle, so that it covers the tail at the turning point.
    kit.Picture(dial, "Hub", ui::MakeSprite("Hub", palette::Accent, ui::SpriteShape::Circle), Centre,
                {40, 40});
    // The state is given the pivot and not the needle, which would turn about its own middle.
    state.SetArrowParent(pivot.transform());
    kit.Picture(panel, "TapsBack", UiKit::Round("TapsBack", palette::Shade), Bottom, {340, 90}, {0, 110});
    state.SetCpsField(kit.Outlined(kit.Text(panel, "Taps", "0 taps", 52, Bottom, {320, 80}, {0, 110})));
}

// Fills the result panel. The text and the three medal images are made here and given to both the
// state and AddResultJuice, so both work on the same objects.
void BuildComplete(GameObject& panel, const UiKit& kit, const ContentData& data) {
    auto& state = panel.AddComponent<CompleteState>();
    state.SetDisplayTime(data.scene.timings.completeDisplayTime);
    kit.Picture(panel, "ResultBanner", UiKit::Round("Banner", palette::Ink), Top, {520, 130}, {0, -180});
    auto& result = kit.Outlined(
        kit.Text(panel, "Result", "YOU GAINED 0 KG", 60, Top, {500, 120}, {0, -180}, palette::Accent));
    state.SetResultField(result);
    // Names and colours are parallel arrays, and the images are handed over in this same order. A
    // name is also part of the icon's name, as in "medal-Snack", so renaming a medal means
    // renaming its icon.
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
        // All three medals lie on the same spot, so they start disabled; otherwise the last would
        // cover the others before a result is known.
        image.SetEnabled(false);
        images[i] = image;
    }
    state.SetImages(images);
    AddResultJuice(panel, kit, result, images);
}

void BuildPause(GameObject& panel, const UiKit& kit, const ContentData& data) {
    panel.AddComponent<PauseState>();
    kit.Backdrop(panel, "Dim", palette::Shade);
    // The menu is one column, top to bottom; a new button is one more line here.
    GameObject& menu = kit.Column(panel, "Menu", Centre, {520, 960}, {0, 45}, 36);
    kit.Outlined(kit.Text(menu, "Title", "PAUSED", 72, Centre, {480, 110}, {0, 0}, palette::Paper));
    GameObject& switches = kit.Row(menu, "Switches", Centre, {510, 200}, {0, 0}, 30);
    Switch<MusicButton>(kit, switches, "Music", "music");
    Switch<SoundButton>(kit, switches, "Sound", "sound");
    Switch<VibrButton>(kit, switches, "Vibration", "vibration");
    GameObject& links = kit.Column(menu, "Links", Centre, {440, 302}, {0, 0}, 16);
    Link<ContactUsButton>(kit, links, "Contact us", "mail", data.scene.contactUsUrl);
    Link<PrivacyPolicyButton>(kit, links, "Privacy policy", "privacy", data.scene.privacyPolicyUrl);
    Link<TermsOfUseButton>(kit, links, "Terms of use", "terms", data.scene.termsOfUseUrl);
    GameObject& actions = kit.Column(menu, "Actions", Centre, {380, 230}, {0, 0}, 30);
    Marker<ContinueGameButton>(Action(kit, actions, "Continue", "play", "CONTINUE", palette::Good));
    Marker<ExitGameButton>(Action(kit, actions, "Exit", "close", "END LEVEL", palette::Accent));
    // Below the menu: the message when a link cannot be opened, hidden until then.
    GameObject& notice = kit.Box(panel, "LinkNotice", Bottom, {500, 90}, {0, 52});
    auto& group = notice.AddComponent<ui::CanvasGroup>();
    kit.Picture(notice, "Plate", UiKit::Round("NoticePlate", palette::Ink), Centre, {500, 90});
    auto& linkNotice = notice.AddComponent<LinkNotice>();
    linkNotice._text = data.scene.linkFailedText;
    linkNotice._group = group;
    auto& message = kit.Text(notice, "Text", data.scene.linkFailedText, 28, Centre, {470, 84});
    message.overflow = ui::TextOverflow::Wrap;  // a sentence: two lines read better than small print
    linkNotice._label = message;
}

// Puts the GameState on the root and one panel per state beneath it. The pause panel is built last
// so that its dimming backdrop and buttons lie over the other panels.
void BuildGameScreen(GameObject& root, const UiKit& kit, const ContentData& data) {
    root.AddComponent<GameState>();
    BuildStartup(kit.Panel(root, "StartupState"), kit);
    BuildPlay(kit.Panel(root, "PlayState"), kit, data);
    BuildMultiplier(kit.Panel(root, "MultiplierState"), kit, data);
    BuildComplete(kit.Panel(root, "CompleteState"), kit, data);
    GameObject& end = kit.Panel(root, "EndState");
    end.AddComponent<EndState>();
    // The end panel shows the same card as the start-up one, without the title plate.
    LevelCard(end, kit, nullptr);
    BuildPause(kit.Panel(root, "PauseState"), kit, data);
}

}  // namespace

void BuildTurnUprightCard(GameObject& canvas) {
    GameObject& root = canvas.scene().CreateObject("TurnUpright", &canvas.transform());
    root.AddComponent<ui::RectTransform>().Stretch();
    root.AddComponent<SafeArea>();  // the words clear of a notch; the backdrop reaches past it
    auto& layout = root.AddComponent<ui::ScaledLayout>();
    layout.designSize = {1170.f, 540.f};  // only ever shown sideways
    const UiKit kit(layout);
    GameObject& card = kit.Panel(root, "TurnUprightCard");
    auto& backdrop = kit.Backdrop(card, "Backdrop", palette::Ink);
    // The card takes every press: nothing under it can be pressed while it shows.
    backdrop.gameObject().AddComponent<ui::Button>().targetGraphic = backdrop;
    GameObject& row = kit.Row(card, "Message", Centre, {1000, 320}, {0, 0}, 70);
    // A phone lying down, and the same phone stood up on a halo.
    GameObject& phones = kit.Box(row, "Phones", Centre, {300, 320});
    kit.Picture(phones, "Halo",
                ui::MakeSprite("CardHalo", {0.26f, 0.2f, 0.42f, 1.f}, ui::SpriteShape::Circle), Centre,
                {300, 300});
    kit.Picture(phones, "Lying", UiKit::Round("PhoneLying", {1.f, 1.f, 1.f, 0.22f}), Centre, {230, 120},
                {-30, -70});
    GameObject& phone =
        kit.Picture(phones, "Upright", UiKit::Round("Phone", palette::Paper), Centre, {130, 230}, {45, 25})
            .gameObject();
    kit.Picture(phone, "Screen", UiKit::Round("PhoneScreen", palette::Accent), Centre, {104, 180}, {0, 6});
    GameObject& words = kit.Column(row, "Words", Centre, {620, 240}, {0, 0}, 24);
    kit.Outlined(
        kit.Text(words, "Title", "Turn your phone upright", 64, Centre, {620, 120}, {0, 0}, palette::Paper));
    kit.Text(words, "Subtitle", "The game waits for you", 36, Centre, {620, 60}, {0, 0}, palette::Accent);
    card.SetActive(false);
    layout.Refresh(true);
    root.AddComponent<TurnUprightCard>().card = card;
}

std::vector<std::unique_ptr<engine::Prefab>> BuildScreenTemplates(engine::Scene& assets,
                                                                  const ContentData& data) {
    auto screen = [&](const char* name, auto build) {
        // The builder runs again for every copy; the data outlives the templates.
        return std::make_unique<engine::Prefab>(name, assets, [&data, build](GameObject& root) {
            root.AddComponent<ui::RectTransform>().Stretch();
            auto& layout = root.AddComponent<ui::ScaledLayout>();
            const UiKit kit(layout);
            build(root, kit, data);
            layout.Refresh(true);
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
