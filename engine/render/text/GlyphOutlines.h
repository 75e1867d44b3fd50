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

class GlyphOutlines;

// An outlined picture kept from text to text (a counter's texture, say) with the glyph groups it
// was put together from: when another text is put into it, only the texels where the two texts'
// groups differ are made again, and changed() says which, so only they need uploading.
class OutlinedPicture {
public:
    struct Rect {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
        bool empty() const { return x0 >= x1 || y0 >= y1; }
    };
    const RgbaCanvas& canvas() const { return _canvas; }
    // The texels the last GlyphOutlines::Picture() into it made again (all of them for the first
    // text or a picture of another size; none for the same text).
    const Rect& changed() const { return _changed; }
    // Forgets what the picture holds: the next text is made whole.
    void Reset();

private:
    friend class GlyphOutlines;
    struct Part {
        const void* kept = nullptr;  // the group's pictures, while `generation` lasts
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Part&) const = default;
    };
    RgbaCanvas _canvas;
    Rect _changed;
    std::vector<Part> _parts;
    const GlyphOutlines* _by = nullptr;
    std::uint64_t _generation = 0;
};

class GlyphOutlines {
public:
    // Writes into `out` Outlined(picture, texels, color) of the `width` x `height` picture that holds
    // `glyphs` drawn in order, each texel taking a glyph's colour where its coverage (scaled by the
    // opacity) is stronger than what is there; says false (leaving `out` as it was) for a text of
    // too many glyphs or none. `out` is the caller's, kept from call to call.
    bool Picture(const std::vector<InkGlyph>& glyphs, int width, int height, float texels,
                 const glm::vec4& color, RgbaCanvas& out);
    // The same into a picture kept from an earlier text: only where the groups of the two texts
    // differ is it made again (`out.changed()`). A refused text leaves `out` as it was.
    bool Picture(const std::vector<InkGlyph>& glyphs, int width, int height, float texels,
                 const glm::vec4& color, OutlinedPicture& out);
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
    // Finds or makes the groups of `glyphs` into `_placed`; false for a text it cannot group.
    bool Place(const std::vector<InkGlyph>& glyphs, int width, int height, float texels,
               const glm::vec4& color);
    // Writes the texels of `area` of the outlined picture `out` from `_placed`.
    void Compose(const OutlinedPicture::Rect& area, const glm::vec4& color, int pad, RgbaCanvas& out);
    std::map<std::vector<std::int32_t>, Kept> _kept;
    size_t _keptBytes = 0;
    std::uint64_t _generation = 1;  // counts the times the kept groups started again
    std::vector<Placed> _placed;
    std::vector<size_t> _group, _members;
    std::vector<std::int32_t> _key;
};

}  // namespace engine::text
