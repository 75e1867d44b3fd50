// The browser build draws its labels with the font cut to the glyphs the game can show
// (scripts/subset-font.py). Every text the game shows while it plays (levels with their popups, the
// bonus, the result's count-up, the pause menu) must have its glyphs in that cut, and the cut must
// draw exactly what the whole font draws.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "PlayedGame.h"
#include "engine/core/Engine.h"
#include "engine/render/text/GlyphFont.h"
#include "engine/ui/Label.h"
#include "game/states/PauseState.h"
#include "game/states/PlayState.h"
#include "game/world/Game.h"

namespace {

using namespace played;
using namespace chowline;
using engine::text::GlyphFont;

// Every label's text (without colour tags), shown or not, over two autoplayed levels with the
// pause menu opened once.
std::set<std::string> TextsOfTwoLevels() {
    play::RunOptions options;
    options.autoplay = true;
    PlayedGame game(options);
    std::set<std::string> texts;
    auto collect = [&] {
        for (const engine::ui::Label* label :
             engine::Engine::Get().scene().FindObjectsOfType<engine::ui::Label>(true))
            texts.insert(label->PlainText());
        return false;
    };
    bool paused = false;
    game.RunUntil(
        [&] {
            collect();
            if (!paused && game.Is<PlayState>() && game.frame() > 400) {
                game.Tap(PauseButton);
                paused = true;
            } else if (paused && game.Is<PauseState>()) {
                game.Tap(ContinueButton);
            }
            return game.content().game().FakeLevel() >= 2;
        },
        60 * 240);
    return texts;
}

TEST(LabelGlyphs, EveryTextTheGameShowsHasItsGlyphsInTheBrowsersFont) {
    const GlyphFont cut(CHOWLINE_SUBSET_FONT);
    const GlyphFont whole(CHOWLINE_LABEL_FONT);
    const std::set<std::string> texts = TextsOfTwoLevels();
    // The run reached what changes: popups, the count-up, the bonus's taps, the pause menu.
    auto seen = [&](const std::string& part) {
        for (const std::string& t : texts)
            if (t.find(part) != std::string::npos) return true;
        return false;
    };
    for (const char* part : {" kg", "YOU GAINED", " taps", "CONTINUE", "Level"})
        EXPECT_TRUE(seen(part)) << "no text with \"" << part << "\" shown in two levels";

    // Every printable ASCII character too: numbers and names the game formats.
    std::string ascii;
    for (char c = 0x20; c < 0x7f; ++c) ascii += c;
    std::set<std::string> all = texts;
    all.insert(ascii);
    for (const std::string& text : all) {
        for (char32_t cp : engine::text::DecodeUtf8(text))
            EXPECT_TRUE(cut.HasGlyph(cp) || cp == U'\n')
                << "U+" << std::hex << static_cast<unsigned>(cp) << " of \"" << text
                << "\" is not in the browser's font";
        for (int size : {24, 60}) {
            const engine::text::Coverage a = cut.Render(text, size), b = whole.Render(text, size);
            EXPECT_EQ(a.width, b.width) << text;
            EXPECT_TRUE(a.alpha == b.alpha) << "\"" << text << "\" at " << size << " is drawn differently";
        }
    }
}

}  // namespace
