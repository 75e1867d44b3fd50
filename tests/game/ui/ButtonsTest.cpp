/*
 * Checks how the button components sit on top of the engine's button control: when they take it,
 * what a click triggers and in which order, how a switch changes its look and which addresses a
 * link opens. The fixture writes authored clicks, audio events and the tests' own listeners into
 * one journal, so a single comparison proves both the order and the number of calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/app/Events.h"
#include "game/ui/ButtonMarkers.h"

using namespace chowline;

namespace {

class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        control = &object.AddComponent<engine::ui::Button>();
        control->onClick.AddPersistentListener([this] { journal.push_back("authored"); });
        // The button's control field is left unset on purpose of the first test, which watches
        // AddListener fill it.
        button = &object.AddComponent<PauseMenuButton>();
        onAudio = Events::AddListener<AudioEvent>([this](engine::Object* sender, const AudioEvent& e) {
            EXPECT_EQ(sender, button);
            journal.push_back("audio " + std::to_string(static_cast<int>(e.State)));
        });
    }
    // The handler captures this fixture and the event registry is reached statically, so a handler
    // left behind would be called on a destroyed object by a later test.
    void TearDown() override { Events::RemoveListener(onAudio); }

    engine::HeadlessPlatform platform{{}, 1.f / 60};
    engine::Engine engine{platform, 1};
    engine::GameObject& object = engine.scene().CreateObject("Pause");
    engine::ui::Button* control = nullptr;
    GameButton* button = nullptr;
    EventAction<AudioEvent> onAudio;
    std::vector<std::string> journal;
};

TEST_F(ButtonsTest, EachListenerPublishesItsSoundThenRunsAndTheLockSwallowsClicks) {
    button->RemoveAllListeners();  // no control taken yet: nothing to remove, no error
    EXPECT_EQ(button->_button, nullptr);

    button->_audio = AudioState::CoinPickup;
    button->AddListener([this] { journal.push_back("first"); });
    EXPECT_EQ(button->_button, control);  // taken from the object by the first AddListener
    button->AddListener([this] { journal.push_back("second"); });
    control->Click();
    // The sound belongs to the listener and not to the click: two listeners give two audio events,
    // each just before its own callback.
    EXPECT_EQ(journal, (std::vector<std::string>{"authored", "audio 2", "first", "audio 2", "second"}));

    journal.clear();
    button->Locked = true;
    button->Hit();
    // Hit still clicks the control, so the authored listener runs; the lock holds back the
    // button's own listeners together with their sounds.
    EXPECT_EQ(journal, (std::vector<std::string>{"authored"}));

    journal.clear();
    // Unlocked first, so that the silence that follows can only come from the removal.
    button->Locked = false;
    button->RemoveAllListeners();
    button->Hit();
    EXPECT_EQ(journal, (std::vector<std::string>{"authored"}));  // the authored listener stays
}

TEST_F(ButtonsTest, AButtonWithoutAControlRefusesListenersAndHits) {
    auto& bare = engine.scene().CreateObject("Bare").AddComponent<ExitGameButton>();
    EXPECT_THROW(bare.AddListener([] {}), std::logic_error);
    EXPECT_THROW(bare.Hit(), std::logic_error);
}

TEST_F(ButtonsTest, SettingButtonShowsTheOnOrOffLook) {
    engine::GameObject& switchObject = engine.scene().CreateObject("Music");
    auto& image = switchObject.AddComponent<engine::ui::Image>();
    auto& look = switchObject.AddComponent<engine::ui::Button>();
    look.targetGraphic = &image;
    auto& music = switchObject.AddComponent<MusicButton>();
    // The look is set through this field alone; the click control of the base button is not needed
    // for SetState.
    music._settingButton = &look;
    music._spriteOn = engine::ui::MakeSprite("on");
    music._spriteOff = engine::ui::MakeSprite("off");
    music._spriteStateOn.pressedSprite = engine::ui::MakeSprite("on pressed");
    music._spriteStateOff.pressedSprite = engine::ui::MakeSprite("off pressed");

    music.SetState(true);
    EXPECT_EQ(image.sprite, music._spriteOn);
    EXPECT_EQ(look.spriteState.pressedSprite, music._spriteStateOn.pressedSprite);
    music.SetState(false);
    EXPECT_EQ(image.sprite, music._spriteOff);
    EXPECT_EQ(look.spriteState.pressedSprite, music._spriteStateOff.pressedSprite);
    // Changing the look subscribes nothing to the click.
    EXPECT_EQ(look.onClick.ListenerCount(), 0u);
}

TEST_F(ButtonsTest, UrlButtonOpensOnlyWebAndMailAddresses) {
    auto& link = engine.scene().CreateObject("Terms").AddComponent<TermsOfUseButton>();
    link._url = "https://example.com/terms";
    link.OpenURL();
    // Capture starts after the accepted address, so the one error counted below belongs to the
    // refused one, which is logged and does not throw.
    engine::Log::Capture log;
    link._url = "file:///etc/passwd";
    link.OpenURL();
    EXPECT_EQ(platform.OpenedUrls(), (std::vector<std::string>{"https://example.com/terms"}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

}  // namespace
