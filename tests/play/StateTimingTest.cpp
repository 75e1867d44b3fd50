// Every timed step of a level, through the real game at 60 frames a second: a state's own work
// begins 15 frames (0.25 s) after it was requested, whether the request came from a click (a tap
// within one frame, or a press and a release in a later frame), the Esc key, a slide's end or the
// mouth's trigger contact; display times and the hint's delay count the same way.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PlayedGame.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/app/GameScene.h"
#include "game/input/PlayerInput.h"
#include "game/input/PlayerMultiplyInput.h"
#include "game/states/CompleteState.h"
#include "game/states/EndState.h"
#include "game/states/MultiplierState.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/states/StartupState.h"
#include "game/ui/ButtonMarkers.h"
#include "game/world/Game.h"

namespace {

using namespace played;
using namespace chowline;

// Watches the game after every frame and keeps the frames in which each observation turned true
// ("name+") or false ("name-").
class Timeline {
public:
    void Watch(std::string name, std::function<bool()> holds) {
        _probes.push_back({std::move(name), holds, false});
    }
    void Sample(long frame) {
        for (auto& p : _probes) {
            const bool now = p.holds();
            if (now != p.last) _edges[p.name + (now ? "+" : "-")].push_back(frame);
            p.last = now;
        }
    }
    // The first edge at or after `from`; -1 when there is none.
    long First(const std::string& edge, long from = 0) const {
        auto it = _edges.find(edge);
        if (it == _edges.end()) return -1;
        for (long f : it->second)
            if (f >= from) return f;
        return -1;
    }

private:
    struct Probe {
        std::string name;
        std::function<bool()> holds;
        bool last;
    };
    std::vector<Probe> _probes;
    std::map<std::string, std::vector<long>> _edges;
};

TEST(StateTimingTest, EveryStateWorksFifteenFramesAfterItsRequestWhereverTheRequestCameFrom) {
    play::RunOptions options;
    options.autoplay = true;  // steers to the target; the test's own taps and keys come on top
    PlayedGame game(options);
    auto& content = game.content();
    auto& scene = engine::Engine::Get().scene();
    auto& input = *scene.FindObjectOfType<PlayerInput>(true);
    auto& taps = *scene.FindObjectOfType<PlayerMultiplyInput>(true);
    auto& field = scene.FindObjectOfType<GameScene>(true)->gameObject();
    auto* screen = &content.gameScreen().gameObject();
    auto& link = *screen->GetComponentInChildren<ContactUsButton>(true)->GetComponent<engine::ui::Button>();
    auto& hint = *screen->GetComponentInChildren<StartupGameButton>(true);
    std::vector<engine::ui::Image*> pictures;  // the result's three medals
    for (auto* image : screen->GetComponentInChildren<CompleteState>(true)
                           ->gameObject()
                           .GetComponentsInChildren<engine::ui::Image>(true))
        if (image->gameObject().name().rfind("Snack", 0) == 0 || image->gameObject().name() == "Feast" ||
            image->gameObject().name() == "Banquet")
            pictures.push_back(image);
    ASSERT_EQ(pictures.size(), 3u);
    auto pictureShown = [&] {
        for (auto* image : pictures)
            if (image->enabled()) return true;
        return false;
    };

    Timeline t;
    t.Watch("startup", [&] { return game.Is<StartupState>(); });
    t.Watch("play", [&] { return game.Is<PlayState>(); });
    t.Watch("pause", [&] { return game.Is<PauseState>(); });
    t.Watch("bonus", [&] { return game.Is<MultiplierState>(); });
    t.Watch("result", [&] { return game.Is<CompleteState>(); });
    t.Watch("end", [&] { return game.Is<EndState>(); });
    t.Watch("field shown", [&] { return field.activeSelf(); });               // startup's work
    t.Watch("steering", [&] { return input.PositionChange.Count() > 1; });    // play's work
    t.Watch("links live", [&] { return link.onClick.ListenerCount() > 0; });  // pause's work
    t.Watch("taps counted", [&] { return taps.Click.Count() > 1; });          // bonus's work
    t.Watch("picture", pictureShown);                                         // result's work
    t.Watch("next level", [&] { return content.game().FakeLevel() == 1; });   // end's work
    t.Watch("hint", [&] { return hint.gameObject().activeSelf(); });
    t.Sample(0);  // composed: the game screen has requested the startup state

    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            ASSERT_TRUE(game.Frame());
            t.Sample(game.frame());
        }
    };
    frames(60);
    game.Tap(PauseButton);  // a tap between frames: down and up in frame 61
    frames(40);
    game.Hold(ContinueButton);  // a press in one frame ...
    frames(3);
    game.Lift();  // ... and the release, which clicks, in a later one
    frames(40);
    game.Key(engine::Key::Escape);  // pauses
    frames(30);
    game.Key(engine::Key::Escape);  // continues
    frames(1);
    ASSERT_TRUE(game.RunUntil([&] {
        t.Sample(game.frame());
        return t.First("steering+", 1000) > 0 && game.frame() > 1000;
    }));

    const long pauseTap = t.First("pause+", 1), continueClick = t.First("play+", pauseTap);
    const long escPause = t.First("pause+", continueClick), escContinue = t.First("play+", escPause);
    const long target = t.First("bonus+"), result = t.First("result+"), end = t.First("end+");
    const long nextStartup = t.First("startup+", end);
    ASSERT_EQ(pauseTap, 61);
    ASSERT_EQ(continueClick, 104);
    ASSERT_GT(target, 0);

    struct Step {
        const char* what;
        long from;
        const char* edge;
        long after;  // frames from `from` to the edge
    } steps[] = {
        {"startup's work after the first request", 0, "field shown+", 15},
        {"play's work after startup's own request (a slide's end)", 0, "steering+", 30},
        {"the hint hides 3 s after play's work", t.First("steering+"), "hint-", 180},
        {"play stops steering after a tapped pause", pauseTap, "steering-", 15},
        {"the pause menu's links go live", pauseTap, "links live+", 15},
        {"play steers again after a click released in a later frame", continueClick, "steering+", 15},
        {"the links go dead when the menu is left", continueClick, "links live-", 15},
        {"Esc: play stops steering", escPause, "steering-", 15},
        {"Esc: the links go live", escPause, "links live+", 15},
        {"Esc again: play steers", escContinue, "steering+", 15},
        {"the bonus phase's work after the trigger contact", target, "taps counted+", 15},
        {"the result after the bonus phase's 7 s", target, "result+", 15 + 420},
        {"the result's picture", result, "picture+", 15},
        {"the end after the result's 5 s", result, "end+", 15 + 300},
        {"the end's work", end, "next level+", 15},
        {"the next level's startup is requested by the end's work", end, "startup+", 15},
        {"the next level's field", nextStartup, "field shown+", 15},
        {"the next level's play", nextStartup, "steering+", 30},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(t.First(s.edge, s.from) - s.from, s.after);
    }
}

}  // namespace
