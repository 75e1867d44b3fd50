// Outlines put together from glyph groups' own bands must be exactly the outline of the whole
// picture (the labels look the same as before), and must be refused where they would not be.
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

// Lines of white text one under the other, as the text cache draws a label, with where each glyph went.
struct Drawn {
    RgbaCanvas picture;
    std::vector<InkGlyph> ink;
};
Drawn Draw(const GlyphFont& font, const std::vector<std::string>& lines, int size, int opacity = 255) {
    const int skip = font.Metrics(size).lineSkip;
    int width = 0;
    for (const std::string& l : lines) width = std::max(width, font.Measure(l, size));
    Drawn d{{width, skip * static_cast<int>(lines.size()), {}}, {}};
    d.picture.rgba.assign(static_cast<size_t>(d.picture.width) * d.picture.height * 4, 0);
    for (size_t l = 0; l < lines.size(); ++l) {
        const int y = static_cast<int>(l) * skip;
        Coverage c = font.Render(lines[l], size);
        for (int sy = 0; sy < c.height && y + sy < d.picture.height; ++sy)
            for (int sx = 0; sx < c.width; ++sx) {
                const int a = c.alpha[static_cast<size_t>(sy) * c.width + sx] * opacity / 255;
                std::uint8_t* p = &d.picture.rgba[(static_cast<size_t>(y + sy) * d.picture.width + sx) * 4];
                for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(a);
            }
        for (const PlacedGlyph& g : font.Place(lines[l], size))
            d.ink.push_back({g.x, y + g.y, g.bitmap, g.glyph, size, opacity});
    }
    return d;
}

TEST(GlyphOutlines, GivesExactlyTheWholePicturesOutline) {
    if (!std::filesystem::exists(Font)) GTEST_SKIP() << "no " << Font << " (package fonts-dejavu-core)";
    GlyphFont font(Font);
    GlyphOutlines outlines;
    std::vector<float> band;
    struct Case {
        std::vector<std::string> lines;
        int size;
        int opacity;
    };
    const Case cases[] = {
        {{"YOU GAINED 0 KG"}, 60, 255},  // the result's count-up, its first letter cut by the edge
        {{"YOU GAINED 1234 KG"}, 130, 255},
        {{"+5 kg"}, 48, 255},
        {{"-12 kg"}, 48, 180},  // a fading popup
        {{"Level", "12"}, 54, 255},
        {{"Poison costs weight!", "Steer clear of it"}, 36, 255},
        {{"AVATAR fly jog Wy"}, 72, 255},  // kerned pairs and overhangs: groups of touching glyphs
        {{"TAP FAST!"}, 9, 255},           // small enough that letters merge
    };
    for (const Case& c : cases) {
        const float texels = 0.085f * static_cast<float>(c.size);
        const Drawn d = Draw(font, c.lines, c.size, c.opacity);
        // Kept bands are used again: the second call must give the same.
        for (int round = 0; round < 2; ++round) {
            ASSERT_TRUE(outlines.Band(d.picture, d.ink, texels, band)) << c.lines[0];
            EXPECT_EQ(Composite(d.picture, band, texels, Dark).rgba, Outlined(d.picture, texels, Dark).rgba)
                << c.lines[0] << " at " << c.size << ", round " << round;
        }
    }
    // Each count from 0 to 120 is a new text of known glyph groups.
    const size_t kept = outlines.size();
    for (int n = 0; n <= 120; ++n) {
        const Drawn d = Draw(font, {"YOU GAINED " + std::to_string(n) + " KG"}, 60, 255);
        ASSERT_TRUE(outlines.Band(d.picture, d.ink, 5.1f, band));
        ASSERT_EQ(Composite(d.picture, band, 5.1f, Dark).rgba, Outlined(d.picture, 5.1f, Dark).rgba) << n;
    }
    EXPECT_LT(outlines.size(), kept + 20) << "the digits' bands are kept, not every count's";
}

TEST(GlyphOutlines, RefusesAPictureThatIsNotJustItsGlyphs) {
    if (!std::filesystem::exists(Font)) GTEST_SKIP() << "no " << Font << " (package fonts-dejavu-core)";
    GlyphFont font(Font);
    GlyphOutlines outlines;
    std::vector<float> band;
    const Drawn d = Draw(font, {"28 kg"}, 60);

    Drawn stray = d;  // a texel drawn where no glyph is
    stray.picture.rgba[3] = 200;
    EXPECT_FALSE(outlines.Band(stray.picture, stray.ink, 5.f, band));

    Drawn faded = d;  // a glyph drawn fainter than the record says (another colour's opacity)
    for (InkGlyph& g : faded.ink) g.opacity = 128;
    EXPECT_FALSE(outlines.Band(faded.picture, faded.ink, 5.f, band));

    Drawn missing = d;  // a glyph drawn that the record lacks
    missing.ink.pop_back();
    EXPECT_FALSE(outlines.Band(missing.picture, missing.ink, 5.f, band));

    EXPECT_TRUE(outlines.Band(d.picture, d.ink, 5.f, band));
}

}  // namespace
