#pragma once
// One class per button role, so that a screen finds its own button by type
// (ScreenLayout::TryGetButton, OnButtonClick). No behaviour of their own.
#include "game/ui/GameButton.h"
#include "game/ui/SettingButton.h"
#include "game/ui/UrlButton.h"

namespace chowline {

class ContinueGameButton final : public GameButton {};  // game screen: continue playing
class ExitGameButton final : public GameButton {};      // game screen: end the level
class PauseMenuButton final : public GameButton {};     // game screen: open the pause menu
class PlayGameButton final : public GameButton {};      // main menu: play
class StartupGameButton final : public GameButton {};   // game screen: start the level

class MusicButton final : public SettingButton {};  // pause menu switches
class SoundButton final : public SettingButton {};
class VibrButton final : public SettingButton {};

class ContactUsButton final : public UrlButton {};  // pause menu links
class PrivacyPolicyButton final : public UrlButton {};
class TermsOfUseButton final : public UrlButton {};

}  // namespace chowline
