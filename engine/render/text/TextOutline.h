#pragma once
// A label's outline, drawn once into the label's picture instead of by every pixel of every frame:
// the glyphs' coverage spread by the outline's width (the largest coverage on two rings of eight
// samples around each texel, at the width and at half of it), in the outline's colour under the text.
#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::text {

// Premultiplied RGBA, top row first.
struct RgbaCanvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Texels added on every side of a picture for an outline `texels` wide: the outline's reach plus
// the one texel a filtered sample reaches beyond it.
int OutlinePad(float texels);

// `text` with the outline under it, `OutlinePad(texels)` larger on every side. `color` is the
// outline's straight (not premultiplied) colour and opacity. Where a glyph covers a texel fully the
// texel stays as it was; where it covers part, the glyph lies over the outline.
RgbaCanvas Outlined(const RgbaCanvas& text, float texels, const glm::vec4& color);

// A texel of Composite() with no text: the outline alone, `under` being its premultiplied colour.
inline void OutlineTexel(float band, const glm::vec4& under, std::uint8_t* out) {
    for (int k = 0; k < 4; ++k)
        out[k] =
            band > 0.f ? static_cast<std::uint8_t>(std::clamp(under[k] * band, 0.f, 1.f) * 255.f + 0.5f) : 0;
}
// A texel of Composite() where the text `s` (premultiplied RGBA) covers part: the text over the
// outline. Channel by channel (as a vector of four would compute it), so that it stays cheap where
// the compiler inlines little.
inline void TextOverOutlineTexel(const std::uint8_t* s, float band, const glm::vec4& under,
                                 std::uint8_t* out) {
    const float alpha = static_cast<float>(s[3]) / 255.f;
    const float cover = std::max(band, alpha), rest = 1.f - alpha;
    for (int k = 0; k < 4; ++k) {
        const float c = static_cast<float>(s[k]) / 255.f + under[k] * cover * rest;
        out[k] = static_cast<std::uint8_t>(std::clamp(c, 0.f, 1.f) * 255.f + 0.5f);
    }
}

// Outlined() in its two steps. The band: for each texel of the outlined picture (`OutlinePad(texels)`
// larger on every side, row by row), the largest coverage the outline's samples around it find.
std::vector<float> OutlineBand(const RgbaCanvas& text, float texels);
// `text` laid over `band` (OutlineBand's layout) in the outline's colour.
RgbaCanvas Composite(const RgbaCanvas& text, const std::vector<float>& band, float texels,
                     const glm::vec4& color);

}  // namespace engine::text
