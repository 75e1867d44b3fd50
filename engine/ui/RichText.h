#pragma once
// The rich text labels understand: <color=VALUE>…</color>, nestable, tag names in any case. VALUE is
// a name (red, green, blue, white, black, yellow, orange, purple, grey/gray) or #RGB, #RGBA,
// #RRGGBB, #RRGGBBAA, optionally in quotes. Everything else, a lone '<' included, is plain text.
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {

// A stretch of text in one colour; no colour means the label's own.
struct TextRun {
    std::string text;
    std::optional<glm::vec4> color;
    bool operator==(const TextRun&) const = default;
};

// The text without its colour tags.
std::string StripRichText(std::string_view text);
// The text split into coloured runs, empty runs left out. A tag whose colour is not understood is
// still removed and its run takes the surrounding colour; a closing tag without an opening one is
// removed too.
std::vector<TextRun> ParseRichText(std::string_view text);
// The text for a colour terminal: each coloured run between the terminal's colour codes (the basic
// ones for black, red, green, yellow, blue, white and grey, 24-bit ones for any other colour),
// followed by the terminal's default colour again.
std::string RichTextForTerminal(std::string_view text);
// A colour value as tags write it; nullopt when it is not understood.
std::optional<glm::vec4> ParseColor(std::string_view value);

}  // namespace engine::ui
