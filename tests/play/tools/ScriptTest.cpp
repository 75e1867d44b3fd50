/*
 * Feeds short scripts to the parser and the loader, then plays them into pointer and key states.
 * The parsing tests check the actions read or the text of the ScriptError thrown. The playback
 * tests go through Play, which parses a script, steps a ScriptPlayer at 60 frames a second and
 * records what each frame saw, so they look results up by frame index. OneButton stands in for a
 * screen wherever taps are matched against buttons.
 */
#include "play/tools/Script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

using namespace chowline::tools;

namespace {

TEST(ScriptTest, ParsesActionsCommentsAndBlankLines) {
    auto actions = ParseScript(
        "# a drag, then a tap\n"
        "\n"
        "1.50 down 270 900\n"
        "  1.60\tmove 300.5 900   # to the right\r\n"
        "2.00 up\n"
        "2.00 tap 500 80\n"
        "12.0 key escape\n"
        "12.0 key space",
        "s.txt");
    // Fatal on a wrong count, because the checks below index up to actions[5].
    ASSERT_EQ(actions.size(), 6u);
    EXPECT_EQ(actions[0].line, 3);
    EXPECT_EQ(actions[0].verb, ScriptVerb::Down);
    EXPECT_FLOAT_EQ(actions[0].time, 1.5f);
    EXPECT_EQ(actions[1].position, glm::vec2(300.5f, 900.f));
    EXPECT_EQ(actions[2].verb, ScriptVerb::Up);
    EXPECT_EQ(actions[3].verb, ScriptVerb::Tap);
    EXPECT_EQ(actions[4].key, engine::Key::Escape);
    EXPECT_EQ(actions[5].key, engine::Key::Space);
    EXPECT_EQ(actions[5].line, 8);
}

// Each text breaks one rule. The expected message is looked up as a part of what() rather than
// compared whole, so some entries leave out the file name or the line.
TEST(ScriptTest, BadScriptsNameTheFileTheLineAndTheFault) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"1 down 1 1\n0.5 up", "s.txt, line 2: the time 0.5 is earlier than the line before (1)"},
        {"x down 1 1", "s.txt, line 1: \"x\" is not a time in seconds"},
        {"-1 tap 1 1", "line 1: the time -1 is negative"},
        {"nan tap 1 1", "line 1: \"nan\" is not a time"},
        {"1", "line 1: an action (down, move, up, tap or key) must follow the time"},
        {"1 press 1 1", "line 1: unknown action \"press\""},
        {"1 down 1", "line 1: \"down\" needs two coordinates"},
        {"1 move 1a 1", "line 1: the x coordinate \"1a\" is not a number"},
        {"1 tap 1 -2", "the position 1 -2 is off the window"},
        {"1 up 5", "line 1: unexpected \"5\" after the action"},
        {"1 key enter", "unknown key \"enter\" (known: escape, space)"},
        {"1 key", "\"key\" needs a key name"},
        {"\n1 down 1 1\n2 down 2 2", "line 3: \"down\" while the pointer is already down"},
        {"1 up", "line 1: \"up\" while the pointer is not down"},
        {"1 down 1 1\n2 tap 3 3", "line 2: \"tap\" while the pointer is down"},
        {"# nothing\n\n", "s.txt: the script holds no action"},
    };
    for (const auto& c : cases) {
        try {
            ParseScript(c.text, "s.txt");
            // Reached only if nothing was thrown. The failure is not fatal, so the remaining cases
            // still run.
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const ScriptError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ScriptTest, FilesThatCannotBeReadOrDoNotFitTheWindowAreRefused) {
    TempDir dir;
    EXPECT_THROW(LoadScript(dir.path() / "missing.txt"), ScriptError);
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before LoadScript opens it.
    std::ofstream(dir.path() / "s.txt") << "1 tap 539 1169\n2 tap 540 10\n";
    auto actions = LoadScript(dir.path() / "s.txt");
    try {
        CheckScriptFits(actions, {540, 1170}, "s.txt");
        ADD_FAILURE() << "a tap off the window was accepted";
    } catch (const ScriptError& e) {
        EXPECT_STREQ(e.what(), "s.txt, line 2: the position 540 10 is off the 540x1170 window");
    }
}

// Frames at 60 per second, as the game clock sums them.
struct Played {
    // Both vectors get one entry a frame, so the same index means the same frame in each.
    std::vector<engine::PointerState> pointers;
    std::vector<std::vector<engine::Key>> keys;
};

Played Play(const std::string& text, int frames, const ScriptTargets* targets = nullptr,
            std::vector<std::string>* misses = nullptr) {
    ScriptPlayer player(ParseScript(text, "s.txt"), "s.txt");
    Played out;
    float t = 0.f;
    for (int i = 0; i < frames; ++i) {
        // The clock moves before Apply, so the first frame is at 1/60 s and not at 0. Summing
        // floats leaves small rounding errors, which the player has to tolerate when it decides
        // that an action is due.
        t += 1.f / 60.f;
        engine::PointerState p{true, true, true, {9, 9}};  // the device's own input is replaced
        // Pointer and keys start anew in every frame, so a press that stays held must be
        // remembered by the player, and a key seen in a frame was added in that frame.
        std::vector<engine::Key> keys;
        player.Apply(t, p, keys, targets);
        out.pointers.push_back(p);
        out.keys.push_back(keys);
    }
    if (misses) *misses = player.Misses();
    return out;
}

// One button, CONTINUE, whose press area is 100 pixels square about (270, 300).
class OneButton final : public ScriptTargets {
public:
    std::optional<glm::vec2> Find(std::string_view name) const override {
        // The match is exact and case-sensitive; another name, such as "Music", finds nothing.
        if (name == "CONTINUE") return glm::vec2(270, 300);
        return std::nullopt;
    }
    bool HitsButton(glm::vec2 p) const override {
        // The edges are excluded. The tap at (300, 320) is 30 and 20 pixels from the centre and
        // hits; the one at (100, 200) is 170 pixels off in x and misses.
        return std::abs(p.x - 270) < 50 && std::abs(p.y - 300) < 50;
    }
    // This text ends up in the "(there: Continue)" part of the message for a button that was not
    // found.
    std::string Names() const override { return "Continue"; }
};

TEST(ScriptTest, ButtonsAreTappedByNameAndTapsThatMeetNoButtonAreReportedOnTheirLines) {
    // A name may hold several words: the double space in "END  LEVEL" becomes one, and the case of
    // "Pause" is kept.
    auto actions = ParseScript("0.1 tap CONTINUE\n0.2 tap END  LEVEL\n0.3 down Pause\n0.4 up\n", "s.txt");
    EXPECT_EQ(actions[0].button, "CONTINUE");
    EXPECT_EQ(actions[1].button, "END LEVEL");
    EXPECT_EQ(actions[2].button, "Pause");

    // An action at time t lands in frame t * 60 - 1: 0.05 s is p[2], 0.1 s p[5], 0.15 s p[8] and
    // 0.2 s p[11]. The last one, at 0.3 s, is frame 17 of the 20 played.
    OneButton screen;
    std::vector<std::string> misses;
    auto run =
        Play("0.05 tap CONTINUE\n0.1 tap 300 320\n0.15 tap 100 200\n0.2 tap Music\n0.25 down 5 5\n0.3 up\n",
             20, &screen, &misses);
    auto& p = run.pointers;
    EXPECT_TRUE(p[2].down && p[2].up);  // on the button's centre
    EXPECT_EQ(p[2].position, glm::vec2(270, 300));
    EXPECT_TRUE(p[5].down && p[5].up);
    EXPECT_TRUE(p[8].down && p[8].up);  // a miss still taps where it was told
    EXPECT_EQ(p[8].position, glm::vec2(100, 200));
    EXPECT_FALSE(p[11].down || p[11].up) << "a button that is not there is not pressed anywhere";
    // With no button to aim at, the pointer stays where the tap before left it.
    EXPECT_EQ(p[11].position, glm::vec2(100, 200));
    // A press and release off the buttons (a drag of the head) is no miss.
    ASSERT_EQ(misses.size(), 2u);
    EXPECT_EQ(misses[0], "s.txt, line 3: the tap at (100, 200) hit no button");
    EXPECT_EQ(misses[1], "s.txt, line 4: no button \"Music\" on the screen at 0.20 s (there: Continue)");
}

TEST(ScriptTest, ThePlayerTurnsActionsIntoFramesOnGameTime) {
    // Frame i (from 0) runs at game time (i + 1) / 60.
    auto run = Play("0.05 down 10 20\n0.1 move 30 20\n0.15 up\n0.2 tap 5 6\n0.2 key space", 14);
    auto& p = run.pointers;
    EXPECT_FALSE(p[0].down || p[0].held || p[0].up);
    EXPECT_EQ(p[0].position, glm::vec2(0.f));
    EXPECT_TRUE(p[2].down && p[2].held && !p[2].up);  // 3/60 reaches 0.05 despite float sums
    EXPECT_EQ(p[2].position, glm::vec2(10, 20));
    // The down edge lasts one frame, while held goes on until the release.
    EXPECT_TRUE(!p[3].down && p[3].held);
    EXPECT_EQ(p[5].position, glm::vec2(30, 20));
    EXPECT_TRUE(p[8].up && !p[8].held);
    EXPECT_EQ(p[8].position, glm::vec2(30, 20));         // released where it was
    EXPECT_TRUE(p[11].down && p[11].up && !p[11].held);  // a tap: both edges in one frame
    EXPECT_EQ(p[11].position, glm::vec2(5, 6));
    EXPECT_EQ(run.keys[11], std::vector<engine::Key>{engine::Key::Space});
    // A key is reported in one frame only, unlike a held pointer.
    EXPECT_TRUE(run.keys[12].empty());
    EXPECT_FALSE(p[12].down || p[12].up || p[12].held);
}

TEST(ScriptTest, AReleaseAndANewPressInOneFrameTakeTwoFrames) {
    // Both lines fall in the first frame: the press has to wait for the next one.
    auto run = Play("0 down 1 1\n0 up\n0 down 2 2\n0 up\n0 tap 3 3", 4);
    auto& p = run.pointers;
    EXPECT_TRUE(p[0].down && p[0].up);
    EXPECT_EQ(p[0].position, glm::vec2(1, 1));
    EXPECT_TRUE(p[1].down && p[1].up);
    EXPECT_EQ(p[1].position, glm::vec2(2, 2));
    EXPECT_TRUE(p[2].down && p[2].up);
    EXPECT_EQ(p[2].position, glm::vec2(3, 3));
    // By the fourth frame the backlog is used up and no edge is repeated.
    EXPECT_FALSE(p[3].down || p[3].up);
}

}  // namespace
