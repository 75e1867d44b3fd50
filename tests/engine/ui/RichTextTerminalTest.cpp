// Rich text for a colour terminal: each coloured run between the terminal's colour codes, the
// default colour after it, the text outside tags unchanged.
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"

namespace {

TEST(RichTextTerminalTest, TagsBecomeTheTerminalsColourCodes) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Level 1 started", "Level 1 started"},
        {"<color=blue>Level 1 started</color>", "\x1b[34mLevel 1 started\x1b[39m"},
        {"a <COLOR=Red>b</color> c", "a \x1b[31mb\x1b[39m c"},
        {"<color=grey>g</color><color=white>w</color>", "\x1b[90mg\x1b[39m\x1b[37mw\x1b[39m"},
        // Any other colour in 24 bits.
        {"<color=#ff8800>x</color>", "\x1b[38;2;255;136;0mx\x1b[39m"},
        {"<color=orange>x</color>", "\x1b[38;2;255;128;0mx\x1b[39m"},
        // Nested: the inner colour, then the outer one again.
        {"<color=red>a<color=green>b</color>c</color>",
         "\x1b[31ma\x1b[39m\x1b[32mb\x1b[39m\x1b[31mc\x1b[39m"},
        // A colour not understood is dropped with its tag; a lone '<' is text.
        {"<color=teal>x</color> 1 < 2", "x 1 < 2"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::ui::RichTextForTerminal(c.text), c.shown) << c.text;
}

}  // namespace
