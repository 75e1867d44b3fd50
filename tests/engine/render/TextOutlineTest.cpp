// A label's outline drawn into its picture: how far it reaches, that a full glyph hides it, that a
// glyph's soft edge lies over it, and its colour and opacity premultiplied.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "engine/render/text/TextOutline.h"

namespace {

using engine::text::Outlined;
using engine::text::OutlinePad;
using engine::text::RgbaCanvas;
using Texel = std::array<int, 4>;

Texel At(const RgbaCanvas& c, int x, int y) {
    const std::uint8_t* p = &c.rgba.at((static_cast<size_t>(y) * c.width + x) * 4);
    return {p[0], p[1], p[2], p[3]};
}

RgbaCanvas Row(std::initializer_list<Texel> texels) {
    RgbaCanvas c{static_cast<int>(texels.size()), 1, {}};
    for (const Texel& t : texels)
        for (int v : t) c.rgba.push_back(static_cast<std::uint8_t>(v));
    return c;
}

TEST(TextOutline, ReachesItsWidthAroundAGlyphAndNoFurther) {
    const RgbaCanvas dot = Row({{255, 255, 255, 255}});
    const RgbaCanvas out = Outlined(dot, 2.f, {0.f, 0.f, 0.f, 1.f});
    const int pad = OutlinePad(2.f);
    ASSERT_EQ(pad, 4);
    ASSERT_EQ(out.width, 1 + 2 * pad);
    ASSERT_EQ(out.height, 1 + 2 * pad);
    EXPECT_EQ(At(out, pad, pad), (Texel{255, 255, 255, 255})) << "the glyph itself";
    for (int d : {1, 2}) {
        for (auto [x, y] : {std::pair{pad + d, pad}, {pad - d, pad}, {pad, pad + d}, {pad, pad - d}}) {
            Texel t = At(out, x, y);
            EXPECT_EQ(t[0], 0) << d;
            EXPECT_GT(t[3], 0) << "outline at " << d << " texels";
        }
    }
    for (int x = 0; x < out.width; ++x) {
        for (int y = 0; y < out.height; ++y) {
            if (std::max(std::abs(x - pad), std::abs(y - pad)) >= 4) {
                EXPECT_EQ(At(out, x, y), (Texel{0, 0, 0, 0})) << x << "," << y;
            }
        }
    }
}

TEST(TextOutline, AFullGlyphHidesItAndASoftEdgeLiesOverIt) {
    // A full white texel, a half-covered one (premultiplied) and an empty one; a red outline.
    const RgbaCanvas text = Row({{255, 255, 255, 255}, {128, 128, 128, 128}, {0, 0, 0, 0}});
    const RgbaCanvas out = Outlined(text, 1.f, {1.f, 0.f, 0.f, 1.f});
    const int pad = OutlinePad(1.f);
    EXPECT_EQ(At(out, pad, pad), (Texel{255, 255, 255, 255}));
    // Half white over full red: red fills what the glyph leaves.
    EXPECT_EQ(At(out, pad + 1, pad), (Texel{255, 128, 128, 255}));
    // The empty texel next to the half-covered one is outline only.
    Texel empty = At(out, pad + 2, pad);
    EXPECT_GT(empty[0], 0);
    EXPECT_EQ(empty[1], 0);
    EXPECT_EQ(empty[0], empty[3]) << "premultiplied red";
}

TEST(TextOutline, ASeeThroughOutlineIsPremultiplied) {
    const RgbaCanvas dot = Row({{255, 255, 255, 255}});
    const RgbaCanvas out = Outlined(dot, 1.f, {0.f, 1.f, 0.f, 0.5f});
    const int pad = OutlinePad(1.f);
    EXPECT_EQ(At(out, pad + 1, pad), (Texel{0, 128, 0, 128}));
}

}  // namespace
