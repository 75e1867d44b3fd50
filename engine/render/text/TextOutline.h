#pragma once
// A label's outline, drawn once into the label's picture instead of by every pixel of every frame:
// the glyphs' coverage spread by the outline's width (the largest coverage on two rings of eight
// samples around each texel, at the width and at half of it), in the outline's colour under the text.
#include <glm/glm.hpp>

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

// Outlined() in its two steps. The band: for each texel of the outlined picture (`OutlinePad(texels)`
// larger on every side, row by row), the largest coverage the outline's samples around it find.
std::vector<float> OutlineBand(const RgbaCanvas& text, float texels);
// `text` laid over `band` (OutlineBand's layout) in the outline's colour.
RgbaCanvas Composite(const RgbaCanvas& text, const std::vector<float>& band, float texels,
                     const glm::vec4& color);

}  // namespace engine::text
