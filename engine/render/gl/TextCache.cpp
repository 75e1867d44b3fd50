#include "engine/render/gl/TextCache.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/render/text/TextOutline.h"

namespace engine::gl {
namespace {

constexpr long KeepFrames = 300;    // unused this long, a text texture goes
constexpr long BriefFrames = 30;    // a text drawn for fewer frames than this goes once unused
constexpr size_t MaxEntries = 512;  // beyond this, everything not used this frame goes
constexpr size_t MaxSpare = 4;      // textures of texts gone kept for new texts of their size...
constexpr long SpareFrames = 60;    // ...this long
// Text larger than this is cut off at the edges, not scaled down.
constexpr int MaxTextureSide = 4096;

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Piece {
    std::string text;
    Rgba color;
    int width = 0;
    bool blank = false;  // only spaces: advances, draws nothing
};
struct Line {
    std::vector<Piece> pieces;
    int width = 0;
};

// Out-of-range channels are clamped before rounding, so the cast cannot wrap: 0.5 gives 127.5 and
// so 128, and 1.2 gives 255.
Rgba ToBytes(const glm::vec4& c) {
    auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

bool SameColor(Rgba a, Rgba b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// The font at one pixel size, for measuring while laying out.
struct SizedFont {
    // Held by reference, so a SizedFont must not outlive its font.
    const text::GlyphFont& font;
    int pixelSize;
    int Measure(const std::string& text) const { return text.empty() ? 0 : font.Measure(text, pixelSize); }
};

// The vertical part of the alignment is dropped, since it does not change the picture: that is
// just as tall as its lines.
int HorizontalAlignment(ui::TextAlignment a) {  // 0 left, 1 centre, 2 right
    switch (a) {
        case ui::TextAlignment::TopLeft:
        case ui::TextAlignment::Left:
        case ui::TextAlignment::BottomLeft:
            return 0;
        case ui::TextAlignment::TopRight:
        case ui::TextAlignment::Right:
        case ui::TextAlignment::BottomRight:
            return 2;
        default:
            return 1;
    }
}

// Breaks the label's coloured runs into lines: at line breaks, and at spaces where a word would
// pass `wrapWidth`. Pieces of one colour next to each other on a line are joined and measured as one
// string, so the line's width includes the font's kerning inside them.
std::vector<Line> Layout(const ui::Label& label, const SizedFont& font, int wrapWidth) {
    // Starts with one empty line, so lines.back() is valid from the first piece on.
    std::vector<Line> lines(1);
    // The label's own alpha is dropped here and is missing from the key in Get as well, so labels
    // that differ only in it share a texture.
    Rgba base = ToBytes(glm::vec4(glm::vec3(label.color), 1.f));
    auto add = [&](std::string text, Rgba color, bool blank) {
        Line& line = lines.back();
        int width = font.Measure(text);
        // With a wrap width of 100 and a line at 70, a word of 40 moves to the next line. A word
        // wider than the limit stays whole, as a line with no width yet takes anything.
        if (!blank && wrapWidth > 0 && line.width > 0 && line.width + width > wrapWidth) {
            while (!line.pieces.empty() && line.pieces.back().blank) {
                line.width -= line.pieces.back().width;
                line.pieces.pop_back();
            }
            lines.emplace_back();
        }
        // Fetched again because emplace_back may have moved the lines, which leaves the reference
        // above dangling.
        Line& target = lines.back();
        // This holds after an explicit line break too; only the first line can keep leading
        // spaces.
        if (blank && target.pieces.empty() && lines.size() > 1)
            return;  // no leading spaces on a wrapped line
        target.pieces.push_back({std::move(text), color, width, blank});
        target.width += width;
    };
    for (const ui::TextRun& run : label.Runs()) {
        Rgba color = run.color ? ToBytes(*run.color) : base;
        const std::string& s = run.text;
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '\n') {
                // Breaks in a row leave empty lines that still take up height: "a", two breaks and
                // "b" make three lines.
                lines.emplace_back();
                ++i;
                continue;
            }
            // Cuts the run into stretches of spaces and of anything else, so "ab  cd" is added as
            // "ab", two spaces and "cd".
            bool blank = s[i] == ' ';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == blank) ++j;
            add(s.substr(i, j - i), color, blank);
            i = j;
        }
    }
    // Trailing spaces go first, so that centred and right-aligned lines are placed by their
    // visible text. Widths are then measured afresh, as a joined string can differ from the sum of
    // its pieces.
    for (Line& line : lines) {
        while (!line.pieces.empty() && line.pieces.back().blank) line.pieces.pop_back();
        std::vector<Piece> joined;
        for (Piece& p : line.pieces) {
            if (!joined.empty() && SameColor(joined.back().color, p.color)) {
                joined.back().text += p.text;
                joined.back().blank = joined.back().blank && p.blank;
            } else {
                joined.push_back(std::move(p));
            }
        }
        line.width = 0;
        for (Piece& p : joined) {
            p.width = font.Measure(p.text);
            line.width += p.width;
        }
        line.pieces = std::move(joined);
    }
    return lines;
}

}  // namespace

TextCache::TextCache(std::filesystem::path fontFile) : _file(std::move(fontFile)) {
    if (_file.empty())
        throw std::runtime_error(
            "No font for the labels: install a TrueType font (fonts-dejavu-core) or name a font file");
    _font = std::make_unique<text::GlyphFont>(_file);
}

TextCache::~TextCache() = default;

const std::string& TextCache::KeyOf(const ui::Label& label, int pixelSize, int wrapWidth,
                                    float outlineTexels) {
    Rgba c = ToBytes(label.color);
    _key.clear();
    fmt::format_to(std::back_inserter(_key), "{}|{}|{}|{},{},{}|", pixelSize, wrapWidth,
                   HorizontalAlignment(label.alignment), c.r, c.g, c.b);
    if (outlineTexels > 0.f) {
        const glm::vec4& o = label.outlineColor;
        fmt::format_to(std::back_inserter(_key), "{:.3f},{},{},{},{}|", outlineTexels, o.r, o.g, o.b, o.a);
    }
    _key += label.text();
    return _key;
}

const TextCache::Image* TextCache::Get(const ui::Label& label, int pixelSize, int wrapWidth,
                                       float outlineTexels) {
    if (label.PlainText().empty()) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 1024);
    outlineTexels = std::isfinite(outlineTexels) ? std::clamp(outlineTexels, 0.f, 64.f) : 0.f;
    auto it = _entries.find(KeyOf(label, pixelSize, wrapWidth, outlineTexels));
    if (it == _entries.end()) {
        Entry entry;
        if (!Render(label, pixelSize, wrapWidth, outlineTexels, entry)) return nullptr;
        entry.firstUsed = _frame;
        it = _entries.emplace(_key, std::move(entry)).first;
    }
    it->second.lastUsed = _frame;
    return &it->second.image;
}

namespace {
// The pixels of the text itself, as Image::size.
glm::ivec2 TextSize(const std::vector<Line>& lines, int lineSkip) {
    int width = 0;
    for (const Line& line : lines) width = std::max(width, line.width);
    return glm::min(glm::ivec2(width, lineSkip * static_cast<int>(lines.size())), glm::ivec2(MaxTextureSide));
}
}  // namespace

glm::ivec2 TextCache::Measure(const ui::Label& label, int pixelSize, int wrapWidth) {
    if (label.PlainText().empty()) return glm::ivec2(0);
    pixelSize = std::clamp(pixelSize, 1, 1024);
    // Laid out once per text and size: a label fitted every frame measures from here after that.
    auto [it, added] = _measured.try_emplace(KeyOf(label, pixelSize, wrapWidth, 0.f));
    if (added)
        it->second.size = TextSize(Layout(label, SizedFont{*_font, pixelSize}, wrapWidth),
                                   _font->Metrics(pixelSize).lineSkip);
    it->second.lastUsed = _frame;
    return it->second.size;
}

bool TextCache::Render(const ui::Label& label, int pixelSize, int wrapWidth, float outlineTexels,
                       Entry& entry) {
    std::vector<Line> lines = Layout(label, SizedFont{*_font, pixelSize}, wrapWidth);
    const int lineSkip = _font->Metrics(pixelSize).lineSkip;
    const glm::ivec2 size = TextSize(lines, lineSkip);
    const int width = size.x, height = size.y;
    if (width <= 0 || height <= 0) return false;

    // Where each glyph goes, in its piece's colour, cut to its piece's line box as GlyphFont::Render
    // cuts it.
    const int lineHeight = _font->Metrics(pixelSize).height;
    const int align = HorizontalAlignment(label.alignment);
    std::vector<text::InkGlyph> ink;
    for (size_t l = 0; outlineTexels > 0.f && l < lines.size(); ++l) {
        const Line& line = lines[l];
        int x = align == 0 ? 0 : align == 1 ? (width - line.width) / 2 : width - line.width;
        const int y = static_cast<int>(l) * lineSkip;
        for (const Piece& p : line.pieces) {
            if (!p.blank)
                for (const text::PlacedGlyph& g : _font->Place(p.text, pixelSize))
                    ink.push_back({x + g.x, y + g.y, g.bitmap, g.glyph, pixelSize, p.color.a, p.color.r,
                                   p.color.g, p.color.b, x, y, x + p.width, y + lineHeight});
            x += p.width;
        }
    }
    if (outlineTexels > 0.f) {
        const int pad = text::OutlinePad(outlineTexels);
        // Over a texture of a brief text gone, of this size, with the picture it holds (a counter's
        // last value but one): only the texels where the two texts differ are made and uploaded.
        Spare spare = TakeSpare({width + 2 * pad, height + 2 * pad});
        if (!spare.texture) {
            // None: the picture of a spare of another size gives its memory (the text is made whole).
            auto other = std::find_if(_spare.begin(), _spare.end(),
                                      [](const Spare& s) { return !s.picture.canvas().rgba.empty(); });
            if (other != _spare.end()) std::swap(spare.picture, other->picture);
        }
        text::OutlinedPicture& picture = spare.picture;
        if (_outlines.Picture(ink, width, height, outlineTexels, label.outlineColor, picture)) {
            entry.texture = std::move(spare.texture);  // none: Upload() makes one
            Upload(picture.canvas(), entry, picture.changed());
            entry.picture = std::move(picture);
            entry.image = {entry.texture.id(), {width, height}, pad};
            return true;
        }
        // Not put together from glyph groups: outlined whole below, over the same texture.
        if (spare.texture) _spare.push_back(std::move(spare));
    }

    // Premultiplied RGBA, top row first. Pieces are copied in keeping the stronger coverage where
    // neighbouring glyphs overlap.
    text::RgbaCanvas picture{width, height,
                             std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4, 0)};
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        int x = align == 0 ? 0 : align == 1 ? (width - line.width) / 2 : width - line.width;
        int y = static_cast<int>(l) * lineSkip;
        for (const Piece& p : line.pieces) {
            if (!p.blank) {
                text::Coverage glyphs = _font->Render(p.text, pixelSize);
                for (int sy = 0; sy < glyphs.height && y + sy < height; ++sy)
                    for (int sx = 0; sx < glyphs.width; ++sx) {
                        int dx = x + sx;
                        if (dx < 0 || dx >= width) continue;
                        int a = glyphs.alpha[static_cast<size_t>(sy) * glyphs.width + sx] * p.color.a / 255;
                        std::uint8_t* d = &picture.rgba[(static_cast<size_t>(y + sy) * width + dx) * 4];
                        if (a <= d[3]) continue;
                        d[0] = static_cast<std::uint8_t>(p.color.r * a / 255);
                        d[1] = static_cast<std::uint8_t>(p.color.g * a / 255);
                        d[2] = static_cast<std::uint8_t>(p.color.b * a / 255);
                        d[3] = static_cast<std::uint8_t>(a);
                    }
            }
            x += p.width;
        }
    }
    if (outlineTexels > 0.f) picture = text::Outlined(picture, outlineTexels, label.outlineColor);
    Upload(picture, entry);
    entry.image = {entry.texture.id(), {width, height}, (picture.width - width) / 2};
    return true;
}

TextCache::Spare TextCache::TakeSpare(glm::ivec2 size) {
    auto spare = std::find_if(_spare.begin(), _spare.end(), [&](const Spare& s) { return s.size == size; });
    if (spare == _spare.end()) return {};
    Spare taken = std::move(*spare);
    _spare.erase(spare);
    return taken;
}

void TextCache::Upload(const text::RgbaCanvas& picture, Entry& entry, text::OutlinedPicture::Rect part) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    entry.textureSize = {picture.width, picture.height};
    if (!entry.texture) {
        Spare spare = TakeSpare(entry.textureSize);
        part = {0, 0, picture.width, picture.height};
        if (!spare.texture) {
            entry.texture = Texture::Make();
            glBindTexture(GL_TEXTURE_2D, entry.texture.id());
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA,
                         GL_UNSIGNED_BYTE, picture.rgba.data());
            return;
        }
        entry.texture = std::move(spare.texture);
    }
    if (part.empty()) return;
    glBindTexture(GL_TEXTURE_2D, entry.texture.id());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, picture.width);
    glTexSubImage2D(GL_TEXTURE_2D, 0, part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0, GL_RGBA,
                    GL_UNSIGNED_BYTE,
                    &picture.rgba[(static_cast<size_t>(part.y0) * picture.width + part.x0) * 4]);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void TextCache::EndFrame() {
    ++_frame;
    const bool full = _entries.size() > MaxEntries;
    for (auto it = _entries.begin(); it != _entries.end();) {
        const Entry& e = it->second;
        const bool unused = e.lastUsed < _frame - 1;  // not drawn in the frame that ended
        // A text shown only briefly (a counter's value) goes at once; others after a while unused.
        if (unused && (full || e.lastUsed - e.firstUsed < BriefFrames || e.lastUsed < _frame - KeepFrames)) {
            // The newest are kept: a counter's last values are the likeliest to be written over.
            if (_spare.size() == MaxSpare) _spare.erase(_spare.begin());
            _spare.push_back(
                {std::move(it->second.texture), e.textureSize, _frame, std::move(it->second.picture)});
            it = _entries.erase(it);
        } else {
            // A text shown for a while keeps only its texture.
            if (e.lastUsed - e.firstUsed >= BriefFrames) it->second.picture = {};
            ++it;
        }
    }
    std::erase_if(_spare, [&](const Spare& s) { return s.since < _frame - SpareFrames; });
    std::erase_if(_measured, [&](const auto& m) { return m.second.lastUsed < _frame - 1; });
}

}  // namespace engine::gl
