#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/app/Events.h"
#include "game/app/StateMachine.h"
#include "game/states/MenuFixture.h"
#include "game/states/PauseState.h"
#include "game/ui/ButtonMarkers.h"

using namespace chowline;

namespace states_test {
namespace {

constexpr int SlideFrames = 15;  // 0.25 s at 1/60 s

// The pause panel with its six buttons and the play state's stand-in, in the game screen's machine.
class PauseStateTest : public MenuFixture {
protected:
    PauseStateTest() {
        Factory();
        music = &Switch<MusicButton>("Music");
        sound = &Switch<SoundButton>("Sound");
        vibr = &Switch<VibrButton>("Vibr");
        contact = &Link<ContactUsButton>("Contact", "mailto:team@example.com");
        privacy = &Link<PrivacyPolicyButton>("Privacy", "https://example.com/privacy");
        terms = &Link<TermsOfUseButton>("Terms", "https://example.com/terms");
        container.InjectGameObject(pauseObject);
        pause.Create(machine);
        play.Create(machine);
        machine.PushState(play).PushState(pause);
        onAudio = Events::AddListener<AudioEvent>([this](engine::Object*, const AudioEvent&) { ++sounds; });
        settings.OnMusicToggled.Subscribe([this](bool on) { musicEvents.push_back(on); });
    }
    ~PauseStateTest() override { Events::RemoveListener(onAudio); }

    template <class T>
    T& Switch(const char* name) {
        engine::GameObject& object = scene.CreateObject(name, &pauseObject.transform());
        auto& image = object.AddComponent<engine::ui::Image>();
        auto& look = object.AddComponent<engine::ui::Button>();
        look.targetGraphic = &image;
        T& button = object.AddComponent<T>();
        button._button = &look;
        button._settingButton = &look;
        button._spriteOn = on;
        button._spriteOff = off;
        return button;
    }
    template <class T>
    T& Link(const char* name, const char* url) {
        engine::GameObject& object = scene.CreateObject(name, &pauseObject.transform());
        auto& control = object.AddComponent<engine::ui::Button>();
        T& button = object.AddComponent<T>();
        button._button = &control;
        button._url = url;
        return button;
    }
    static engine::ui::SpritePtr Look(const SettingButton& button) {
        return button._settingButton->targetGraphic->sprite;
    }
    void Frames(int n) { engine.RunFrames(n); }
    void HitAll() {
        for (GameButton* b : std::vector<GameButton*>{music, sound, vibr, contact, privacy, terms}) b->Hit();
    }

    engine::ui::SpritePtr on = engine::ui::MakeSprite("on");
    engine::ui::SpritePtr off = engine::ui::MakeSprite("off");
    engine::GameObject& pauseObject = scene.CreateObject("Pause");
    PauseState& pause = pauseObject.AddComponent<PauseState>();
    IdleState& play = scene.CreateObject("Play").AddComponent<IdleState>();
    StateMachine<GameLoopState> machine;
    MusicButton* music = nullptr;
    SoundButton* sound = nullptr;
    VibrButton* vibr = nullptr;
    ContactUsButton* contact = nullptr;
    PrivacyPolicyButton* privacy = nullptr;
    TermsOfUseButton* terms = nullptr;
    EventAction<AudioEvent> onAudio;
    int sounds = 0;
    std::vector<bool> musicEvents;
};

TEST_F(PauseStateTest, TheFileIsWrittenOnLeavingOnlyAfterAToggleEvenWhenMusicIsBackOn) {
    machine.Execute<PauseState>();
    Frames(SlideFrames);
    machine.Execute<IdleState>();
    Frames(SlideFrames);
    EXPECT_FALSE(SettingsFileExists());

    machine.Execute<PauseState>();
    EXPECT_EQ(Look(*music), on);
    music->Hit();
    EXPECT_FALSE(settings.IsMusicOn());
    EXPECT_EQ(Look(*music), off);  // at once, from the value just stored
    music->Hit();
    EXPECT_TRUE(settings.IsMusicOn());
    EXPECT_EQ(Look(*music), on);
    EXPECT_EQ(musicEvents, (std::vector<bool>{false, true}));
    machine.Execute<IdleState>();
    Frames(SlideFrames - 1);
    EXPECT_FALSE(SettingsFileExists());  // written by the exit work, when the slide-out ends
    Frames(1);
    EXPECT_TRUE(SettingsFileExists());

    // The flag went with that exit: a visit without a toggle writes nothing.
    std::filesystem::remove(settings.FilePath());
    machine.Execute<PauseState>();
    Frames(SlideFrames);
    machine.Execute<IdleState>();
    Frames(SlideFrames);
    EXPECT_FALSE(SettingsFileExists());
}

TEST_F(PauseStateTest, SwitchesAnswerAtOnceAndLinksOnlyAfterTheSlideIn) {
    settings.SetIsVibrOn(false);
    machine.Execute<PauseState>();
    EXPECT_EQ(Look(*vibr), off);
    Frames(1);
    contact->Hit();
    privacy->Hit();
    terms->Hit();
    EXPECT_TRUE(platform.OpenedUrls().empty());
    sound->Hit();
    vibr->Hit();
    EXPECT_FALSE(settings.IsSoundOn());
    EXPECT_EQ(Look(*sound), off);
    EXPECT_TRUE(settings.IsVibrOn());
    EXPECT_EQ(Look(*vibr), on);

    Frames(SlideFrames - 2);
    contact->Hit();
    EXPECT_TRUE(platform.OpenedUrls().empty());
    Frames(1);  // the slide-in ends
    contact->Hit();
    privacy->Hit();
    terms->Hit();
    EXPECT_EQ(platform.OpenedUrls(),
              (std::vector<std::string>{"mailto:team@example.com", "https://example.com/privacy",
                                        "https://example.com/terms"}));

    machine.Execute<IdleState>();
    Frames(SlideFrames);
    EXPECT_FALSE(pauseObject.activeSelf());
    sounds = 0;
    HitAll();  // no handler left, not even the click sound
    EXPECT_EQ(sounds, 0);
    EXPECT_EQ(platform.OpenedUrls().size(), 3u);
    EXPECT_FALSE(settings.IsSoundOn());
    EXPECT_TRUE(settings.IsVibrOn());
    EXPECT_TRUE(settings.IsMusicOn());
}

// Pause, continue and pause again 0.1 s later: once the first visit's slide-in has ended, and
// while it still runs (frames of the first visit before continuing).
class QuickReturnTest : public PauseStateTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuickReturnTest, KeepsThePanelShownAndEveryButtonAnsweringOnce) {
    const int firstVisit = GetParam();
    machine.Execute<PauseState>();
    Frames(firstVisit);
    music->Hit();  // music off in the first visit
    machine.Execute<IdleState>();
    Frames(6);
    machine.Execute<PauseState>();  // back while the first visit still slides out
    Frames(SlideFrames - 6);
    // The first visit's exit work has run: it saved its change, but the panel and the new visit's
    // switches stay, and the links wait for the new slide-in.
    EXPECT_TRUE(pauseObject.activeSelf());
    ASSERT_TRUE(SettingsFileExists());
    {
        GameSettings saved{dir.path().string()};
        ASSERT_TRUE(saved.Load());
        EXPECT_FALSE(saved.IsMusicOn());
    }
    sounds = 0;
    contact->Hit();
    sound->Hit();  // exactly one toggle and one click sound
    EXPECT_TRUE(platform.OpenedUrls().empty());
    EXPECT_FALSE(settings.IsSoundOn());
    EXPECT_EQ(sounds, 1);

    Frames(6);  // the second slide-in ends
    EXPECT_TRUE(pauseObject.activeSelf());
    EXPECT_FLOAT_EQ(pauseObject.transform().localPosition().x, 0.f);
    sounds = 0;
    HitAll();
    EXPECT_EQ(sounds, 6);  // one listener per button
    EXPECT_EQ(platform.OpenedUrls().size(), 3u);
    EXPECT_TRUE(settings.IsMusicOn());
    EXPECT_TRUE(settings.IsSoundOn());
    EXPECT_FALSE(settings.IsVibrOn());

    // The second visit leaves as any visit does: panel hidden, its changes saved, no handler left.
    machine.Execute<IdleState>();
    Frames(SlideFrames);
    EXPECT_FALSE(pauseObject.activeSelf());
    {
        GameSettings saved{dir.path().string()};
        ASSERT_TRUE(saved.Load());
        EXPECT_TRUE(saved.IsMusicOn());
        EXPECT_TRUE(saved.IsSoundOn());
        EXPECT_FALSE(saved.IsVibrOn());
    }
    sounds = 0;
    HitAll();
    EXPECT_EQ(sounds, 0);
}

INSTANTIATE_TEST_SUITE_P(AfterAndDuringTheFirstSlideIn, QuickReturnTest, ::testing::Values(SlideFrames, 6));

// The base's hook: the slide ends of a visit that a quick return has overtaken are told so, and
// its slide-out leaves the panel shown; an ordinary visit's are not.
class ProbeState : public GameLoopState {
public:
    std::vector<std::string> journal;

protected:
    void OnEnterState() override { Record("enter"); }
    void OnExitState() override { Record("exit"); }

private:
    void Record(const char* hook) {
        journal.push_back(std::string(hook) + (IsStaleTransition() ? " stale" : "") +
                          (gameObject().activeSelf() ? " shown" : " hidden"));
    }
};

TEST_F(PauseStateTest, GameLoopSlidesOfAnOvertakenVisitAreToldSoAndLeaveThePanelShown) {
    ProbeState& probe = scene.CreateObject("Probe").AddComponent<ProbeState>();
    probe.Create(machine);
    machine.PushState(probe);

    machine.Execute<ProbeState>();
    Frames(3);
    machine.Execute<IdleState>();  // left during its slide-in, not entered again
    Frames(SlideFrames);
    EXPECT_EQ(probe.journal, (std::vector<std::string>{"enter shown", "exit hidden"}));

    probe.journal.clear();
    machine.Execute<ProbeState>();
    Frames(6);
    machine.Execute<IdleState>();
    Frames(6);
    machine.Execute<ProbeState>();  // back while both slides of the last visit still run
    Frames(SlideFrames);
    EXPECT_EQ(probe.journal,
              (std::vector<std::string>{"enter stale shown", "exit stale shown", "enter shown"}));
    EXPECT_TRUE(probe.gameObject().activeSelf());
}

}  // namespace
}  // namespace states_test
