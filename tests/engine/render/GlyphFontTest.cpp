// The labels' rasteriser: UTF-8 decoding, line metrics, widths with kerning, and coverage where the
// letters are, on the DejaVu font both window backends use.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "engine/render/text/GlyphFont.h"

namespace {

using engine::text::DecodeUtf8;
using engine::text::GlyphFont;

const std::filesystem::path Font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

TEST(GlyphFont, DecodesUtf8AndReplacesWhatIsNotValid) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"kg", U"kg"},
        {"\xc3\xa9t\xc3\xa9", U"\u00e9t\u00e9"},
        {"\xe2\x82\xac", U"\u20ac"},
        {"\xf0\x9f\x8d\x94", U"\U0001f354"},
        {"a\xff"
         "b",
         U"a\ufffdb"},                            // a byte that starts nothing
        {"\xc3", U"\ufffd"},                      // cut off
        {"\xc0\xaf", U"\ufffd\ufffd"},            // an overlong form
        {"\xed\xa0\x80", U"\ufffd\ufffd\ufffd"},  // a surrogate
    };
    for (const Case& c : cases) {
        auto got = DecodeUtf8(c.bytes);
        EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.bytes;
    }
}

TEST(GlyphFont, MeasuresAndDrawsTextWhereItsLettersAre) {
    if (!std::filesystem::exists(Font)) GTEST_SKIP() << "no " << Font << " (package fonts-dejavu-core)";
    GlyphFont font(Font);
    auto m = font.Metrics(36);
    EXPECT_GT(m.ascent, 25);
    EXPECT_LE(m.ascent, 36);
    EXPECT_NEAR(m.lineSkip, m.height, 1);  // DejaVu has no line gap: one line after the other
    EXPECT_EQ(font.Measure("", 36), 0);
    // Twice the size, about twice the width; a word is as wide as its letters with their kerning.
    int small = font.Measure("YOU GAINED 5 KG", 24), large = font.Measure("YOU GAINED 5 KG", 48);
    EXPECT_NEAR(large, 2 * small, 4);
    EXPECT_LT(font.Measure("AV", 48), font.Measure("A", 48) + font.Measure("V", 48))
        << "kerning pulls AV together";

    auto text = font.Render("Hi", 40);
    ASSERT_EQ(text.width, font.Measure("Hi", 40));
    ASSERT_EQ(text.height, font.Metrics(40).height);
    ASSERT_EQ(text.alpha.size(), static_cast<size_t>(text.width * text.height));
    // Ink in the letters' band (the baseline up to the cap height), none below the baseline for
    // letters without descenders.
    auto row = [&](int y) {
        return std::accumulate(text.alpha.begin() + y * text.width, text.alpha.begin() + (y + 1) * text.width,
                               0);
    };
    int ascent = font.Metrics(40).ascent;
    EXPECT_GT(row(ascent - 5), 255 * 4);
    EXPECT_EQ(row(ascent + 3), 0);
    EXPECT_EQ(*std::max_element(text.alpha.begin(), text.alpha.end()), 255);
}

TEST(GlyphFont, AFileThatIsNoFontIsNamedInTheError) {
    EXPECT_THROW(
        {
            try {
                GlyphFont font("/proc/self/status");
            } catch (const std::runtime_error& e) {
                EXPECT_NE(std::string(e.what()).find("/proc/self/status"), std::string::npos) << e.what();
                throw;
            }
        },
        std::runtime_error);
    EXPECT_THROW(GlyphFont("/nonexistent/font.ttf"), std::runtime_error);
}

}  // namespace
