#include "game/states/PauseState.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/settings/GameSettings.h"

namespace chowline {

namespace {

void SetStateIfSet(SettingButton* button, bool isOn) {
    if (button) button->SetState(isOn);
}

void OpenIfSet(UrlButton* button) {
    // UrlButton::OpenURL asks the platform to open the address.
    if (button) button->OpenURL();
}

}  // namespace

void PauseState::Construct(GameSettings& gameSettings) {
    _gameSettings = &gameSettings;
}

GameSettings& PauseState::Settings() const {
    if (!_gameSettings)
        throw std::logic_error("PauseState on '" + gameObject().name() + "' was not injected");
    return *_gameSettings;
}

std::function<void()> PauseState::Handler(void (PauseState::*handler)()) {
    return [self = engine::Ref<PauseState>(this), handler] {
        if (PauseState* state = self.Get()) (state->*handler)();
    };
}

template <class T>
T* PauseState::Register(void (PauseState::*handler)(), const char* role) {
    T* button = OnButtonClick<T>(Handler(handler));
    if (!button) engine::Log::Error("PauseState on '{}': the menu has no {}", gameObject().name(), role);
    return button;
}

void PauseState::Enter() {
    const GameSettings& settings = Settings();
    // After a quick return the earlier visit's listeners are still in (its exit work has not run
    // yet); this visit replaces them rather than adding a second set.
    RemoveListeners();
    _musicButton = Register<MusicButton>(&PauseState::MusicChanged, "MusicButton");
    _soundButton = Register<SoundButton>(&PauseState::SoundChanged, "SoundButton");
    _vibrButton = Register<VibrButton>(&PauseState::VibrChanged, "VibrButton");
    SetStateIfSet(_musicButton.Get(), settings.IsMusicOn());
    SetStateIfSet(_soundButton.Get(), settings.IsSoundOn());
    SetStateIfSet(_vibrButton.Get(), settings.IsVibrOn());
    GameLoopState::Enter();
}

void PauseState::OnEnterState() {
    // The slide-in of a visit that has been left and entered again: the newer visit registers the
    // links when its own slide-in ends.
    if (IsStaleTransition()) return;
    _contactUsButton = Register<ContactUsButton>(&PauseState::ContactUsClicked, "ContactUsButton");
    _privacyPolicyButton =
        Register<PrivacyPolicyButton>(&PauseState::PrivacyPolicyClicked, "PrivacyPolicyButton");
    _termsOfUseButton = Register<TermsOfUseButton>(&PauseState::TermsOfUseClicked, "TermsOfUseButton");
}

void PauseState::SaveChangedSettings() {
    if (_isSettingsChanged) Settings().Save();
    _isSettingsChanged = false;
}

void PauseState::OnExitState() {
    SaveChangedSettings();
    // A quick return has begun a newer visit: the buttons and their listeners are its own now.
    if (IsStaleTransition()) return;
    RemoveListeners();
}

void PauseState::RemoveListeners() {
    GameButton* buttons[] = {_musicButton.Get(),     _soundButton.Get(),         _vibrButton.Get(),
                             _contactUsButton.Get(), _privacyPolicyButton.Get(), _termsOfUseButton.Get()};
    for (GameButton* button : buttons)
        if (button) button->RemoveAllListeners();
}

void PauseState::ContactUsClicked() {
    OpenIfSet(_contactUsButton.Get());
}
void PauseState::PrivacyPolicyClicked() {
    OpenIfSet(_privacyPolicyButton.Get());
}
void PauseState::TermsOfUseClicked() {
    OpenIfSet(_termsOfUseButton.Get());
}

void PauseState::MusicChanged() {
    GameSettings& settings = Settings();
    settings.SetIsMusicOn(!settings.IsMusicOn());
    SetStateIfSet(_musicButton.Get(), settings.IsMusicOn());
    _isSettingsChanged = true;
}

void PauseState::SoundChanged() {
    GameSettings& settings = Settings();
    settings.SetIsSoundOn(!settings.IsSoundOn());
    SetStateIfSet(_soundButton.Get(), settings.IsSoundOn());
    _isSettingsChanged = true;
}

void PauseState::VibrChanged() {
    GameSettings& settings = Settings();
    settings.SetIsVibrOn(!settings.IsVibrOn());
    SetStateIfSet(_vibrButton.Get(), settings.IsVibrOn());
    _isSettingsChanged = true;
}

}  // namespace chowline
