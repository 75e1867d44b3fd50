#include "engine/render/text/GlyphOutlines.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <numeric>

namespace engine::text {
namespace {

constexpr size_t MaxBands = 1024;  // beyond this the kept bands start again
constexpr size_t MaxGlyphs = 256;  // longer texts are outlined whole (the grouping is pairwise)

// The coverage TextCache draws a glyph with at `opacity`.
std::uint8_t Scaled(std::uint8_t alpha, int opacity) {
    return static_cast<std::uint8_t>(alpha * opacity / 255);
}

bool Apart(const InkGlyph& a, const InkGlyph& b) {  // at least one empty texel between their boxes
    return a.x + a.bitmap->width + 1 <= b.x || b.x + b.bitmap->width + 1 <= a.x ||
           a.y + a.bitmap->height + 1 <= b.y || b.y + b.bitmap->height + 1 <= a.y;
}

}  // namespace

bool GlyphOutlines::Band(const RgbaCanvas& text, const std::vector<InkGlyph>& glyphs, float texels,
                         std::vector<float>& band) {
    if (glyphs.size() > MaxGlyphs || text.width <= 0 || text.height <= 0) return false;
    // The part of a glyph's bitmap inside the picture (a letter's soft edge may reach past it), in
    // the bitmap's texels: [x0, x1) x [y0, y1).
    struct Part {
        int x0, y0, x1, y1;
    };
    std::vector<Part> parts;
    parts.reserve(glyphs.size());
    for (const InkGlyph& g : glyphs) {
        Part p{std::max(0, -g.x), std::max(0, -g.y), std::min(g.bitmap->width, text.width - g.x),
               std::min(g.bitmap->height, text.height - g.y)};
        if (p.x0 >= p.x1 || p.y0 >= p.y1) return false;  // outside the picture altogether
        parts.push_back(p);
    }
    // Nothing drawn outside the glyphs' boxes.
    _covered.assign(static_cast<size_t>(text.width) * text.height, 0);
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (int y = parts[i].y0; y < parts[i].y1; ++y)
            std::fill_n(
                &_covered[static_cast<size_t>(glyphs[i].y + y) * text.width + glyphs[i].x + parts[i].x0],
                parts[i].x1 - parts[i].x0, 1);
    for (size_t i = 0; i < _covered.size(); ++i)
        if (!_covered[i] && text.rgba[i * 4 + 3] != 0) return false;

    // Groups: glyphs within a texel of each other, directly or through others.
    _group.resize(glyphs.size());
    std::iota(_group.begin(), _group.end(), size_t{0});
    auto root = [&](size_t i) {
        while (_group[i] != i) i = _group[i] = _group[_group[i]];
        return i;
    };
    for (size_t i = 0; i < glyphs.size(); ++i)
        for (size_t j = i + 1; j < glyphs.size(); ++j)
            if (!Apart(glyphs[i], glyphs[j])) _group[root(j)] = root(i);

    const int pad = OutlinePad(texels);
    const int width = text.width + 2 * pad;
    band.assign(static_cast<size_t>(width) * (text.height + 2 * pad), 0.f);
    for (size_t first = 0; first < glyphs.size(); ++first) {
        if (root(first) != first) continue;
        _members.clear();
        for (size_t i = first; i < glyphs.size(); ++i)
            if (root(i) == first) _members.push_back(i);
        // The group's box, and a texel of nothing around it, or up to the picture's edge where it
        // reaches that: the whole band repeats the edge's texels outwards, and the group's band then
        // does the same with the same texels.
        int x0 = INT_MAX, y0 = INT_MAX, x1 = INT_MIN, y1 = INT_MIN;
        for (size_t i : _members) {
            const InkGlyph& g = glyphs[i];
            x0 = std::min(x0, g.x + parts[i].x0);
            y0 = std::min(y0, g.y + parts[i].y0);
            x1 = std::max(x1, g.x + parts[i].x1);
            y1 = std::max(y1, g.y + parts[i].y1);
        }
        const int left = x0 > 0 ? 1 : 0, top = y0 > 0 ? 1 : 0;
        const int right = x1 < text.width ? 1 : 0, bottom = y1 < text.height ? 1 : 0;
        x0 -= left;
        y0 -= top;
        const int w = x1 - x0 + right, h = y1 - y0 + bottom;
        // Kept by what the group is: its glyphs, their places from the box's corner and their parts
        // inside the picture, size, opacity, the outline's width and which edges of the picture it
        // reaches.
        _key.assign({std::bit_cast<std::int32_t>(texels), left, top, right, bottom});
        for (size_t i : _members) {
            const InkGlyph& g = glyphs[i];
            _key.insert(_key.end(), {g.glyph, g.pixelSize, g.opacity, g.x - x0, g.y - y0, parts[i].x0,
                                     parts[i].y0, parts[i].x1, parts[i].y1});
        }
        auto it = _bands.find(_key);
        if (it == _bands.end()) {
            if (_bands.size() >= MaxBands) _bands.clear();
            RgbaCanvas alone{w, h, {}};
            alone.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
            for (size_t i : _members) {
                const InkGlyph& g = glyphs[i];
                for (int y = parts[i].y0; y < parts[i].y1; ++y)
                    for (int x = parts[i].x0; x < parts[i].x1; ++x) {
                        std::uint8_t& d =
                            alone.rgba[(static_cast<size_t>(g.y - y0 + y) * w + g.x - x0 + x) * 4 + 3];
                        d = std::max(d, Scaled(g.bitmap->alpha[static_cast<size_t>(y) * g.bitmap->width + x],
                                               g.opacity));
                    }
            }
            Kept kept{std::vector<std::uint8_t>(static_cast<size_t>(w) * h), OutlineBand(alone, texels),
                      w + 2 * pad, h + 2 * pad};
            for (size_t k = 0; k < kept.coverage.size(); ++k) kept.coverage[k] = alone.rgba[k * 4 + 3];
            it = _bands.emplace(_key, std::move(kept)).first;
        }
        const Kept& own = it->second;
        // The picture holds the group as it is: not cut, nothing of another colour's opacity over it.
        for (size_t i : _members) {
            const InkGlyph& g = glyphs[i];
            for (int y = parts[i].y0; y < parts[i].y1; ++y)
                for (int x = parts[i].x0; x < parts[i].x1; ++x)
                    if (text.rgba[(static_cast<size_t>(g.y + y) * text.width + g.x + x) * 4 + 3] !=
                        own.coverage[static_cast<size_t>(g.y - y0 + y) * w + g.x - x0 + x])
                        return false;
        }
        // The group's band starts at its picture's corner less the pad, as the whole band does.
        for (int y = 0; y < own.height; ++y) {
            const float* from = &own.band[static_cast<size_t>(y) * own.width];
            float* to = &band[static_cast<size_t>(y0 + y) * width + x0];
            for (int x = 0; x < own.width; ++x) to[x] = std::max(to[x], from[x]);
        }
    }
    return true;
}

}  // namespace engine::text
