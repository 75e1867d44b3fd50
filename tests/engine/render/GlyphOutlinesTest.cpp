// Outlined pictures put together from glyph groups' own pictures must be exactly the outline of the
// whole picture (the labels look the same as before), and must be refused where they cannot be made.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/text/GlyphFont.h"
#include "engine/render/text/GlyphOutlines.h"
#include "engine/render/text/TextOutline.h"

namespace {

using namespace engine::text;

const std::filesystem::path Font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const glm::vec4 Dark{0.1f, 0.1f, 0.15f, 1.f};

struct Piece {
    std::string text;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};
using Line = std::vector<Piece>;

// Lines of pieces one under the other, each piece cut to its own box and drawn over the others
// where its coverage is stronger, as the text cache draws a label, with where each glyph went.
struct Drawn {
    RgbaCanvas picture;
    std::vector<InkGlyph> ink;
};
Drawn Draw(const GlyphFont& font, const std::vector<Line>& lines, int size) {
    const int skip = font.Metrics(size).lineSkip;
    int width = 0;
    for (const Line& l : lines) {
        int w = 0;
        for (const Piece& p : l) w += font.Measure(p.text, size);
        width = std::max(width, w);
    }
    Drawn d{{width, skip * static_cast<int>(lines.size()), {}}, {}};
    d.picture.rgba.assign(static_cast<size_t>(d.picture.width) * d.picture.height * 4, 0);
    for (size_t l = 0; l < lines.size(); ++l) {
        const int y = static_cast<int>(l) * skip;
        int x = 0;
        for (const Piece& p : lines[l]) {
            const Coverage c = font.Render(p.text, size);
            for (int sy = 0; sy < c.height && y + sy < d.picture.height; ++sy)
                for (int sx = 0; sx < c.width && x + sx < d.picture.width; ++sx) {
                    const int a = c.alpha[static_cast<size_t>(sy) * c.width + sx] * p.a / 255;
                    std::uint8_t* t =
                        &d.picture.rgba[(static_cast<size_t>(y + sy) * d.picture.width + x + sx) * 4];
                    if (a <= t[3]) continue;
                    t[0] = static_cast<std::uint8_t>(p.r * a / 255);
                    t[1] = static_cast<std::uint8_t>(p.g * a / 255);
                    t[2] = static_cast<std::uint8_t>(p.b * a / 255);
                    t[3] = static_cast<std::uint8_t>(a);
                }
            for (const PlacedGlyph& g : font.Place(p.text, size))
                d.ink.push_back({x + g.x, y + g.y, g.bitmap, g.glyph, size, p.a, p.r, p.g, p.b, x, y,
                                 x + c.width, y + c.height});
            x += c.width;
        }
    }
    return d;
}

Line White(std::string text, std::uint8_t opacity = 255) {
    return {{std::move(text), 255, 255, 255, opacity}};
}

TEST(GlyphOutlines, GivesExactlyTheWholePicturesOutline) {
    if (!std::filesystem::exists(Font)) GTEST_SKIP() << "no " << Font << " (package fonts-dejavu-core)";
    GlyphFont font(Font);
    GlyphOutlines outlines;
    RgbaCanvas out;
    struct Case {
        std::vector<Line> lines;
        int size;
        glm::vec4 outline = Dark;
    };
    const Case cases[] = {
        {{White("YOU GAINED 0 KG")}, 60},  // the result's count-up, its first letter cut by the edge
        {{White("YOU GAINED 1234 KG")}, 130},
        {{White("+5 kg")}, 48, {0.2f, 0.1f, 0.f, 0.8f}},  // a translucent outline
        {{White("-12 kg", 180)}, 48},                     // a fading popup
        {{White("Level"), White("12")}, 54},
        {{White("Poison costs weight!"), White("Steer clear of it")}, 36},
        {{White("AVATAR fly jog Wy")}, 72},  // kerned pairs and overhangs: groups of touching glyphs
        {{White("TAP FAST!")}, 9},           // small enough that letters merge
        // Coloured pieces touching and overlapping, glyphs reaching past their piece's box (cut
        // there), a faint piece under a strong one.
        {{{{"Wa", 255, 255, 255, 255}, {"jyf", 250, 200, 40, 255}, {"fT", 200, 30, 30, 120}},
          {{"x", 255, 255, 255, 255}, {"j", 40, 200, 250, 255}}},
         64},
    };
    for (const Case& c : cases) {
        const float texels = 0.085f * static_cast<float>(c.size);
        const Drawn d = Draw(font, c.lines, c.size);
        const RgbaCanvas whole = Outlined(d.picture, texels, c.outline);
        // Kept groups are used again: the second call must give the same.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(outlines.Picture(d.ink, d.picture.width, d.picture.height, texels, c.outline, out))
                << c.lines[0][0].text;
            ASSERT_EQ(out.width, whole.width);
            ASSERT_EQ(out.height, whole.height);
            EXPECT_EQ(out.rgba, whole.rgba) << c.lines[0][0].text << " at " << c.size << ", round " << round;
        }
    }
    // Each count from 0 to 120 is a new text of known glyph groups.
    const size_t kept = outlines.size();
    for (int n = 0; n <= 120; ++n) {
        const Drawn d = Draw(font, {White("YOU GAINED " + std::to_string(n) + " KG")}, 60);
        ASSERT_TRUE(outlines.Picture(d.ink, d.picture.width, d.picture.height, 5.1f, Dark, out));
        ASSERT_EQ(out.rgba, Outlined(d.picture, 5.1f, Dark).rgba) << n;
    }
    EXPECT_LT(outlines.size(), kept + 20) << "the digits' groups are kept, not every count's";
}

TEST(GlyphOutlines, RefusesTextsItCannotPutTogether) {
    if (!std::filesystem::exists(Font)) GTEST_SKIP() << "no " << Font << " (package fonts-dejavu-core)";
    GlyphFont font(Font);
    GlyphOutlines outlines;
    const RgbaCanvas before{1, 1, {1, 2, 3, 4}};
    RgbaCanvas out = before;

    const Drawn many = Draw(font, {White(std::string(300, 'o'))}, 12);  // too many glyphs to group
    EXPECT_FALSE(outlines.Picture(many.ink, many.picture.width, many.picture.height, 1.f, Dark, out));
    Drawn cut = Draw(font, {White("28 kg")}, 60);  // every glyph outside the box it may draw in
    for (InkGlyph& g : cut.ink) g.clipX1 = g.clipX0;
    EXPECT_FALSE(outlines.Picture(cut.ink, cut.picture.width, cut.picture.height, 5.f, Dark, out));
    EXPECT_EQ(out.rgba, before.rgba) << "a refused text leaves the caller's picture as it was";

    const Drawn fine = Draw(font, {White("28 kg")}, 60);
    EXPECT_TRUE(outlines.Picture(fine.ink, fine.picture.width, fine.picture.height, 5.f, Dark, out));
}

}  // namespace
