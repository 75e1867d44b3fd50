/*
 * Turns text with colour tags into plain text, coloured runs or terminal output. Scan walks the
 * text and TagAt decides what counts as a tag; StripRichText and ParseRichText differ just in what
 * they do with the pieces Scan reports, so they agree on the visible text. ParseRichText keeps a
 * stack of open colours, and RichTextForTerminal works from its runs.
 */
#include "engine/ui/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <utility>

namespace engine::ui {
namespace {

constexpr std::string_view OpenTag = "<color=";
constexpr std::string_view CloseTag = "</color>";

// `prefix` must be in lower case, as only the text is folded. `at` must not lie past the end of
// the text, or the subtraction wraps around.
bool StartsWithNoCase(std::string_view text, size_t at, std::string_view prefix) {
    if (text.size() - at < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A tag found at `at`: its length and, for an opening tag, the colour value between '=' and '>'.
struct Tag {
    bool open = false;
    size_t length = 0;
    // Points into the scanned text, so it is valid only as long as that text is.
    std::string_view value;
};

std::optional<Tag> TagAt(std::string_view text, size_t at) {
    if (StartsWithNoCase(text, at, CloseTag)) return Tag{false, CloseTag.size(), {}};
    if (!StartsWithNoCase(text, at, OpenTag)) return std::nullopt;
    size_t start = at + OpenTag.size();
    // Stopping at '<' as well keeps an unfinished tag from swallowing the next one: in
    // <color=red<color=blue> the first ten characters stay plain text and the blue tag still
    // counts. An empty value is no tag either.
    size_t end = text.find_first_of("<>", start);
    if (end == std::string_view::npos || text[end] != '>' || end == start) return std::nullopt;
    return Tag{true, end + 1 - at, text.substr(start, end - start)};
}

// Walks the text, calling plain(text) for every stretch outside tags and tag(Tag) for every tag.
template <class Plain, class OnTag>
void Scan(std::string_view text, Plain&& plain, OnTag&& tag) {
    size_t from = 0;
    for (size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        auto found = TagAt(text, i);
        // `from` stays put here, so the '<' goes out as part of the next plain stretch.
        if (!found) continue;
        if (i > from) plain(text.substr(from, i - from));
        tag(*found);
        from = i + found->length;
        // The loop searches from i + 1, which is then the first character after the tag.
        i = from - 1;
    }
    if (from < text.size()) plain(text.substr(from));
}

}  // namespace

std::optional<glm::vec4> ParseColor(std::string_view value) {
    // The size check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (value.empty()) return std::nullopt;
    if (value.front() == '#') {
        std::string_view hex = value.substr(1);
        bool shortForm = hex.size() == 3 || hex.size() == 4;
        if (!shortForm && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        size_t width = shortForm ? 1 : 2;
        // Channels the value leaves out keep 1, so #RGB and #RRGGBB come out opaque.
        glm::vec4 color(1.f);
        for (size_t channel = 0; channel * width < hex.size(); ++channel) {
            int v = 0;
            for (size_t k = 0; k < width; ++k) {
                int d = HexDigit(hex[channel * width + k]);
                if (d < 0) return std::nullopt;
                // For the digits 80 this gives 8, then 8 * 16 + 0 = 128, stored below as 128 /
                // 255.
                v = v * 16 + d;
            }
            if (shortForm) v *= 17;  // #f80 is #ff8800
            color[static_cast<int>(channel)] = static_cast<float>(v) / 255.f;
        }
        return color;
    }
    static const std::array<std::pair<std::string_view, glm::vec4>, 10> Named{{
        {"red", {1.f, 0.f, 0.f, 1.f}},
        {"green", {0.f, 1.f, 0.f, 1.f}},
        {"blue", {0.f, 0.f, 1.f, 1.f}},
        {"white", {1.f, 1.f, 1.f, 1.f}},
        {"black", {0.f, 0.f, 0.f, 1.f}},
        {"yellow", {1.f, 1.f, 0.f, 1.f}},
        {"orange", {1.f, 0.5f, 0.f, 1.f}},
        {"purple", {0.63f, 0.13f, 0.94f, 1.f}},
        {"grey", {0.5f, 0.5f, 0.5f, 1.f}},
        {"gray", {0.5f, 0.5f, 0.5f, 1.f}},
    }};
    // The sizes must match too, or a longer word such as "redder" would pass as red.
    for (const auto& [name, color] : Named)
        if (value.size() == name.size() && StartsWithNoCase(value, 0, name)) return color;
    return std::nullopt;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    Scan(
        text, [&](std::string_view plain) { out.append(plain); }, [](const Tag&) {});
    return out;
}

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    std::vector<std::optional<glm::vec4>> stack;  // the colours of the open tags
    auto current = [&] { return stack.empty() ? std::optional<glm::vec4>() : stack.back(); };
    Scan(
        text,
        [&](std::string_view plain) {
            auto color = current();
            // Equal neighbours merge, so a tag that changes nothing does not split the text:
            // a<color=zzz>b</color> gives the single run "ab".
            if (!runs.empty() && runs.back().color == color)
                runs.back().text.append(plain);
            else
                runs.push_back({std::string(plain), color});
        },
        [&](const Tag& tag) {
            if (!tag.open) {
                if (!stack.empty()) stack.pop_back();
                return;
            }
            auto color = ParseColor(tag.value);
            // A colour that is not understood still pushes an entry; without it, its closing tag
            // would pop the colour of the tag around it.
            stack.push_back(color ? color : current());
        });
    return runs;
}

namespace {

std::string TerminalColor(const glm::vec4& color) {
    static const std::array<std::pair<glm::vec3, int>, 7> Basic{{
        {{0.f, 0.f, 0.f}, 30},
        {{1.f, 0.f, 0.f}, 31},
        {{0.f, 1.f, 0.f}, 32},
        {{1.f, 1.f, 0.f}, 33},
        {{0.f, 0.f, 1.f}, 34},
        {{1.f, 1.f, 1.f}, 37},
        {{0.5f, 0.5f, 0.5f}, 90},
    }};
    // The exact comparison works because 0 and 255 parse to exactly 0 and 1: #ff0000 and red both
    // get code 31. #808080 is 128 / 255 rather than 0.5, so it goes out in 24 bits while grey gets
    // 90. Alpha plays no part.
    for (const auto& [rgb, code] : Basic)
        if (glm::vec3(color) == rgb) return "\x1b[" + std::to_string(code) + "m";
    // Rounds to the nearest step: the 0.5 in orange is 127.5 and is sent as 128.
    auto byte = [](float v) { return std::to_string(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return "\x1b[38;2;" + byte(color.r) + ";" + byte(color.g) + ";" + byte(color.b) + "m";
}

}  // namespace

std::string RichTextForTerminal(std::string_view text) {
    std::string out;
    for (const auto& run : ParseRichText(text)) {
        if (!run.color) {
            out += run.text;
            continue;
        }
        // Code 39 resets the text colour alone, so an uncoloured run after this one needs no code
        // of its own.
        out += TerminalColor(*run.color) + run.text + "\x1b[39m";
    }
    return out;
}

}  // namespace engine::ui
