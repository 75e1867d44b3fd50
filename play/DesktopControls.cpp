#include "play/DesktopControls.h"

#include <algorithm>

#include "content/GameContent.h"
#include "engine/core/Engine.h"
#include "game/app/Events.h"
#include "game/head/HeadView.h"
#include "game/settings/GameSettings.h"
#include "game/states/GameState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PauseState.h"
#include "game/ui/ButtonMarkers.h"
#include "game/ui/TurnUprightCard.h"

namespace chowline::play {

namespace {
template <class T>
bool IsCurrent(GameState& screen) {
    return screen.gameObject().activeInHierarchy() && dynamic_cast<T*>(screen.States().Current()) != nullptr;
}

template <class T>
T* Find(GameState& screen) {
    return screen.gameObject().GetComponentInChildren<T>(true);
}

// The button is on screen: the game screen is shown and so is the panel that carries it (also
// while that panel slides in or out).
template <class T>
bool IsShown(GameState& screen) {
    T* button = Find<T>(screen);
    return button && button->gameObject().activeInHierarchy();
}

template <class T>
void Press(GameState& screen) {
    if (auto* button = Find<T>(screen)) button->Hit();
}

// Esc, and going to the background, do what the pause button does wherever it is shown; with the
// pause menu up, Esc is its continue button.
void PauseOrContinue(GameState& screen, bool canContinue) {
    if (IsCurrent<PauseState>(screen)) {
        if (canContinue && IsShown<ContinueGameButton>(screen)) Press<ContinueGameButton>(screen);
    } else if (IsShown<PauseMenuButton>(screen)) {
        Press<PauseMenuButton>(screen);
    }
}
}  // namespace

DesktopControls::~DesktopControls() {
    if (_clickSound) Events::RemoveListener(_clickSound);
    if (_content) _content->settings().OnMusicToggled.Unsubscribe(_musicToken);
}

GameState& DesktopControls::Screen() {
    // Found once: looking it up walks the whole scene.
    if (!_screen) _screen = engine::Ref<GameState>(_content->gameScreen());
    return *_screen;
}

void DesktopControls::Setup(GameContent& content) {
    _content = &content;
    engine::Platform& platform = engine::Engine::Get().platform();
    GameSettings& settings = content.settings();
    // Clicks sound only while sound is on; the music follows its switch.
    _clickSound =
        Events::AddListener<AudioEvent>([&platform, &settings](engine::Object*, const AudioEvent& e) {
            if (e.State == AudioState::ButtonClick && settings.IsSoundOn())
                platform.PlaySound(engine::SoundId::ButtonClick);
        });
    _musicToken = settings.OnMusicToggled.Subscribe([&platform](bool on) { platform.SetMusic(on); });
    platform.SetMusic(settings.IsMusicOn());
    content.head().CompleteProgress.Subscribe([&platform, &settings](int) {
        if (settings.IsSoundOn()) platform.PlaySound(engine::SoundId::LevelComplete);
    });
    // Space taps in the bonus phase.
    auto self = engine::Ref<DesktopControls>(this);
    platform.AddInputFilter([self](engine::PointerState& pointer, std::vector<engine::Key>& keys) {
        if (!self || std::find(keys.begin(), keys.end(), engine::Key::Space) == keys.end()) return;
        if (IsCurrent<MultiplierState>(self->Screen())) pointer.down = pointer.up = true;
    });
}

void DesktopControls::Update() {
    if (!_content) return;
    engine::Engine& engine = engine::Engine::Get();
    engine::Platform& platform = engine.platform();
    if (!_card) {
        auto cards = engine.scene().FindObjectsOfType<TurnUprightCard>();
        if (!cards.empty()) _card = cards.front();
    }
    // A phone turned sideways pauses as a page sent to the background does; nothing else is
    // pressed while the card asks to turn it back.
    const bool sideways = _card && _card->shown();
    const bool turned = sideways && !_sideways;
    _sideways = sideways;
    if (sideways) {
        if (turned) PauseOrContinue(Screen(), false);
        // Once the pause has taken (or where there is none to take), nothing moves under the card,
        // as nothing moves on a hidden page.
        const bool settled = IsCurrent<PauseState>(Screen()) || !IsShown<PauseMenuButton>(Screen());
        engine.clock().SetTimeScale(settled ? 0.f : 1.f);
        return;
    }
    if (engine.clock().timeScale() == 0.f) engine.clock().SetTimeScale(1.f);
    if (platform.KeyDown(engine::Key::Escape))
        PauseOrContinue(Screen(), true);
    else if (platform.WentToBackground())
        PauseOrContinue(Screen(), false);
}

}  // namespace chowline::play
