#pragma once
// A label's outline band put together from bands made once per glyph (or per group of glyphs that
// touch), so a label whose text changes every frame (a counter) costs copies instead of the
// outline's sixteen passes over its picture. Glyphs within a texel of each other form a group, whose
// band is made from their coverage together; groups further apart never meet in one of the outline's
// filtered samples, so the band is exactly OutlineBand()'s. Used only where that holds: every glyph
// whole inside the picture, and the picture holding nothing but the glyphs as placed. Otherwise the
// caller outlines the whole picture.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/text/GlyphFont.h"
#include "engine/render/text/TextOutline.h"

namespace engine::text {

// A glyph as drawn into a label's picture: its bitmap's top left there, and the opacity (0 to 255)
// its coverage was scaled by.
struct InkGlyph {
    int x = 0, y = 0;
    const GlyphBitmap* bitmap = nullptr;
    int glyph = 0;
    int pixelSize = 0;
    int opacity = 255;
};

class GlyphOutlines {
public:
    // Writes OutlineBand(text, texels) into `band` and says true, or says false where the groups' own
    // bands would not give exactly it. `band` is the caller's, kept from call to call.
    bool Band(const RgbaCanvas& text, const std::vector<InkGlyph>& glyphs, float texels,
              std::vector<float>& band);
    // Bands kept (one per group of glyphs, size, opacity and outline width).
    size_t size() const { return _bands.size(); }

private:
    struct Kept {
        std::vector<std::uint8_t> coverage;  // the group alone: its picture's coverage
        std::vector<float> band;
        int width = 0, height = 0;  // the band's texels
    };
    std::map<std::vector<std::int32_t>, Kept> _bands;
    std::vector<std::uint8_t> _covered;
    std::vector<size_t> _group, _members;
    std::vector<std::int32_t> _key;
};

}  // namespace engine::text
