#pragma once
// A label's outlined picture put together from pictures made once per glyph (or per group of glyphs
// that touch), so a label whose text changes every frame (a counter) costs copies instead of drawing
// its glyphs and running the outline's sixteen passes over its picture. Glyphs within a texel of each
// other form a group, whose outline band is made from their coverage together; groups further apart
// never meet in one of the outline's filtered samples, so the bands laid together are exactly
// OutlineBand()'s of the whole picture, and the picture exactly Outlined()'s.
#include <glm/glm.hpp>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/text/GlyphFont.h"
#include "engine/render/text/TextOutline.h"

namespace engine::text {

// A glyph as drawn into a label's picture: its bitmap's top left there, the colour (straight) and
// opacity (0 to 255) its coverage is drawn in, and the box of the picture it may draw in (its line's
// piece of text: [clipX0, clipX1) x [clipY0, clipY1)).
struct InkGlyph {
    int x = 0, y = 0;
    const GlyphBitmap* bitmap = nullptr;
    int glyph = 0;
    int pixelSize = 0;
    int opacity = 255;
    std::uint8_t r = 255, g = 255, b = 255;
    int clipX0 = INT_MIN, clipY0 = INT_MIN, clipX1 = INT_MAX, clipY1 = INT_MAX;
};

class GlyphOutlines {
public:
    // Writes into `out` Outlined(picture, texels, color) of the `width` x `height` picture that holds
    // `glyphs` drawn in order, each texel taking a glyph's colour where its coverage (scaled by the
    // opacity) is stronger than what is there; says false (leaving `out` as it was) for a text of
    // too many glyphs or none. `out` is the caller's, kept from call to call.
    bool Picture(const std::vector<InkGlyph>& glyphs, int width, int height, float texels,
                 const glm::vec4& color, RgbaCanvas& out);
    // Groups kept (one per group of glyphs, their colours, size, opacity and outline).
    size_t size() const { return _kept.size(); }

private:
    struct Kept {
        std::vector<std::uint8_t> text;      // the group alone: its picture, w x h RGBA
        std::vector<float> band;             // its outline band, (w + 2 pad) x (h + 2 pad)
        std::vector<std::uint8_t> outline;   // the band in the outline's colour, RGBA
        std::vector<std::uint8_t> outlined;  // the group's picture outlined, w x h (the band's inner part)
        int width = 0, height = 0;           // the band's texels
    };
    struct Placed {
        const Kept* kept = nullptr;
        int x = 0, y = 0;  // the band's top left in the outlined picture
    };
    std::map<std::vector<std::int32_t>, Kept> _kept;
    size_t _keptBytes = 0;
    std::vector<Placed> _placed;
    std::vector<size_t> _group, _members;
    std::vector<std::int32_t> _key;
};

}  // namespace engine::text
