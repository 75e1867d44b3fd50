#pragma once
// The pause menu: music, sound and vibration switches bound to the shared settings, live from the
// moment the menu is entered, and three links, live once its slide-in has finished. The settings
// file is written when the menu is left, only if a switch was toggled.
//
// A quick return (pause, continue and pause again within the 0.25 s slide) is guarded: the earlier
// visit's late exit work still saves what it changed, but leaves the panel shown and the new
// visit's listeners in place, and its late entry work registers no second set of links. A page or
// window that goes away with the menu open saves the toggles through SaveChangedSettings().
#include "engine/core/Ref.h"
#include "game/settings/GameSettings.h"
#include "game/states/GameLoopState.h"
#include "game/ui/ButtonMarkers.h"

namespace chowline {

class PauseState : public GameLoopState {
public:
    CHOWLINE_INJECT(GameLoopState, &PauseState::Construct)
    void Construct(GameSettings& gameSettings);

    // Registers the three switches and shows their state, then slides in (GameLoopState::Enter).
    void Enter() override;
    // Saves the settings now if a switch was toggled since the last save: for a page that is hidden
    // or closed, or a window that closes, with the menu open (the menu's exit work may never run).
    void SaveChangedSettings();

protected:
    // Registers the three links.
    void OnEnterState() override;
    // Saves the settings if a switch was toggled since the last save, then removes the listeners
    // of the six buttons (not for a visit that a quick return has overtaken).
    void OnExitState() override;

private:
    void ContactUsClicked();
    void PrivacyPolicyClicked();
    void TermsOfUseClicked();
    void MusicChanged();
    void SoundChanged();
    void VibrChanged();

    // A listener calling `handler` on this state while it exists.
    std::function<void()> Handler(void (PauseState::*handler)());
    // OnButtonClick<T>(handler), logging an error when the menu has no T.
    template <class T>
    T* Register(void (PauseState::*handler)(), const char* role);
    void RemoveListeners();
    GameSettings& Settings() const;

    GameSettings* _gameSettings = nullptr;  // injected; shared for the life of the scene
    engine::Ref<MusicButton> _musicButton;
    engine::Ref<SoundButton> _soundButton;
    engine::Ref<VibrButton> _vibrButton;
    engine::Ref<ContactUsButton> _contactUsButton;
    engine::Ref<PrivacyPolicyButton> _privacyPolicyButton;
    engine::Ref<TermsOfUseButton> _termsOfUseButton;
    // A switch was toggled since the settings were last saved; false at construction and after
    // every exit.
    bool _isSettingsChanged = false;
};

}  // namespace chowline
