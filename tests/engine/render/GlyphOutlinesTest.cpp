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

TEST(GlyphOutlines, AKeptPictureMadeAgainOnlyWhereTheTextChanged) {
    if (!std::filesystem::exists(Font)) GTEST_SKIP() << "no " << Font << " (package fonts-dejavu-core)";
    GlyphFont font(Font);
    GlyphOutlines outlines, other;
    OutlinedPicture picture;
    const glm::vec4 Red{0.6f, 0.f, 0.f, 0.9f};
    // One picture through a counter's texts, each compared with the whole picture's outline. `Part`:
    // at most half of it is made again (a digit or two changed); `Bands`: at least as much (every
    // group's band, less what no band reaches); `None`: nothing (the same text).
    enum Made { Whole, Bands, Part, None };
    struct Step {
        std::vector<Line> lines;
        int size;
        Made made;
        glm::vec4 outline = Dark;
        GlyphOutlines* by = nullptr;
    };
    const Step steps[] = {
        {{White("YOU GAINED 10 KG")}, 60, Whole},
        {{White("YOU GAINED 11 KG")}, 60, Part},
        {{White("YOU GAINED 47 KG")}, 60, Part},  // both digits
        {{White("YOU GAINED 47 KG")}, 60, None},
        {{White("YOU GAINED 147 KG")}, 60, Whole},  // wider: a picture of another size
        {{White("YOU GAINED 148 KG")}, 60, Part},
        {{White("YOU GAINED 148 KG")}, 61, Whole},
        {{White("YOU GAINED 149 KG")}, 61, Part},
        {{White("YOU GAINED 149 KG")}, 61, Bands, Red},  // another outline: every group differs
        {{White("YOU GAINED 150 KG")}, 61, Part, Red},
        {{White("YOU GAINED 151 KG")}, 61, Whole, Red, &other},  // groups kept elsewhere
        {{White("Level"), White("12")}, 54, Whole},
        {{White("Level"), White("13")}, 54, Part},       // the second line's digit, under the first line
        {{White("Level"), White("13", 120)}, 54, Part},  // fading
        {{{{"Wa", 255, 255, 255, 255}, {"7y", 250, 200, 40, 255}}}, 64, Whole},
        {{{{"Wa", 255, 255, 255, 255}, {"4y", 250, 200, 40, 255}}}, 64, Part},  // touching its neighbours
    };
    for (const Step& s : steps) {
        const std::string name = s.lines.back()[0].text + " at " + std::to_string(s.size);
        const float texels = 0.085f * static_cast<float>(s.size);
        const Drawn d = Draw(font, s.lines, s.size);
        GlyphOutlines& by = s.by ? *s.by : outlines;
        ASSERT_TRUE(by.Picture(d.ink, d.picture.width, d.picture.height, texels, s.outline, picture)) << name;
        const RgbaCanvas whole = Outlined(d.picture, texels, s.outline);
        ASSERT_EQ(picture.canvas().width, whole.width) << name;
        ASSERT_EQ(picture.canvas().height, whole.height) << name;
        EXPECT_EQ(picture.canvas().rgba, whole.rgba) << name;
        const OutlinedPicture::Rect& c = picture.changed();
        const int area = c.empty() ? 0 : (c.x1 - c.x0) * (c.y1 - c.y0);
        const int all = whole.width * whole.height;
        switch (s.made) {
            case Whole:
                EXPECT_EQ(area, all) << name;
                break;
            case Bands:
                EXPECT_GT(area, all / 2) << name;
                break;
            case Part:
                EXPECT_GT(area, 0) << name;
                EXPECT_LE(area, all / 2) << name;
                break;
            case None:
                EXPECT_EQ(area, 0) << name;
                break;
        }
    }
    picture.Reset();
    const Drawn d = Draw(font, {White("Level"), White("13")}, 54);
    ASSERT_TRUE(outlines.Picture(d.ink, d.picture.width, d.picture.height, 0.085f * 54, Dark, picture));
    EXPECT_EQ(picture.changed().x1 - picture.changed().x0, picture.canvas().width)
        << "made whole after Reset()";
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
