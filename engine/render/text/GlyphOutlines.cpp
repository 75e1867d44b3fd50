#include "engine/render/text/GlyphOutlines.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <numeric>

namespace engine::text {
namespace {

constexpr size_t MaxKeptBytes = size_t{24} << 20;  // beyond this the kept groups start again
constexpr size_t MaxGlyphs = 256;  // longer texts are outlined whole (the grouping is pairwise)

bool Apart(const InkGlyph& a, const InkGlyph& b) {  // at least one empty texel between their boxes
    return a.x + a.bitmap->width + 1 <= b.x || b.x + b.bitmap->width + 1 <= a.x ||
           a.y + a.bitmap->height + 1 <= b.y || b.y + b.bitmap->height + 1 <= a.y;
}

// The part of a glyph's bitmap it draws, in the bitmap's texels: [x0, x1) x [y0, y1).
struct Part {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};
Part DrawnPart(const InkGlyph& g, int width, int height) {
    const int left = std::max(0, g.clipX0), top = std::max(0, g.clipY0);
    const int right = std::min(width, g.clipX1), bottom = std::min(height, g.clipY1);
    return {std::max(0, left - g.x), std::max(0, top - g.y), std::min(g.bitmap->width, right - g.x),
            std::min(g.bitmap->height, bottom - g.y)};
}

std::int32_t Bits(float v) {
    return std::bit_cast<std::int32_t>(v);
}

}  // namespace

bool GlyphOutlines::Place(const std::vector<InkGlyph>& all, int width, int height, float texels,
                          const glm::vec4& color) {
    if (all.size() > MaxGlyphs || width <= 0 || height <= 0) return false;
    // Glyphs that draw nothing here (cut away whole) take no part.
    std::vector<InkGlyph> glyphs;
    std::vector<Part> parts;
    glyphs.reserve(all.size());
    parts.reserve(all.size());
    for (const InkGlyph& g : all) {
        const Part p = DrawnPart(g, width, height);
        if (p.empty()) continue;
        glyphs.push_back(g);
        parts.push_back(p);
    }
    if (glyphs.empty()) return false;
    if (_keptBytes > MaxKeptBytes) {  // only between calls: this call's groups point into it
        _kept.clear();
        _keptBytes = 0;
        ++_generation;
    }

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
    const glm::vec4 under(glm::vec3(color) * color.a, color.a);  // premultiplied
    _placed.clear();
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
        const int right = x1 < width ? 1 : 0, bottom = y1 < height ? 1 : 0;
        x0 -= left;
        y0 -= top;
        const int w = x1 - x0 + right, h = y1 - y0 + bottom;
        // Kept by what the group is: its glyphs, their colours, places from the box's corner and
        // drawn parts, size, opacity, the outline's width and colour, and which edges of the picture
        // it reaches.
        _key.assign({Bits(texels), Bits(color.r), Bits(color.g), Bits(color.b), Bits(color.a), left, top,
                     right, bottom});
        for (size_t i : _members) {
            const InkGlyph& g = glyphs[i];
            _key.insert(_key.end(), {g.glyph, g.pixelSize, g.opacity, g.r << 16 | g.g << 8 | g.b, g.x - x0,
                                     g.y - y0, parts[i].x0, parts[i].y0, parts[i].x1, parts[i].y1});
        }
        auto it = _kept.find(_key);
        if (it == _kept.end()) {
            // The group alone, drawn as the whole picture draws it: in order, the stronger coverage
            // taking the texel in its glyph's colour.
            RgbaCanvas alone{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
            for (size_t i : _members) {
                const InkGlyph& g = glyphs[i];
                for (int y = parts[i].y0; y < parts[i].y1; ++y)
                    for (int x = parts[i].x0; x < parts[i].x1; ++x) {
                        const int a =
                            g.bitmap->alpha[static_cast<size_t>(y) * g.bitmap->width + x] * g.opacity / 255;
                        std::uint8_t* d =
                            &alone.rgba[(static_cast<size_t>(g.y - y0 + y) * w + g.x - x0 + x) * 4];
                        if (a <= d[3]) continue;
                        d[0] = static_cast<std::uint8_t>(g.r * a / 255);
                        d[1] = static_cast<std::uint8_t>(g.g * a / 255);
                        d[2] = static_cast<std::uint8_t>(g.b * a / 255);
                        d[3] = static_cast<std::uint8_t>(a);
                    }
            }
            std::vector<float> band = OutlineBand(alone, texels);
            Kept kept{std::move(alone.rgba), std::move(band), {}, {}, w + 2 * pad, h + 2 * pad};
            kept.outline.resize(kept.band.size() * 4);  // nothing where the band is 0
            for (size_t k = 0; k < kept.band.size(); ++k)
                if (kept.band[k] > 0.f) OutlineTexel(kept.band[k], under, &kept.outline[k * 4]);
            kept.outlined = kept.text;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const size_t t = (static_cast<size_t>(y) * w + x) * 4;
                    const size_t b = static_cast<size_t>(y + pad) * kept.width + x + pad;
                    if (kept.text[t + 3] == 0)  // the outline alone, as made above
                        std::memcpy(&kept.outlined[t], &kept.outline[b * 4], 4);
                    else if (kept.text[t + 3] != 255)
                        TextOverOutlineTexel(&kept.text[t], kept.band[b], under, &kept.outlined[t]);
                }
            _keptBytes += kept.text.size() + kept.band.size() * sizeof(float) + kept.outline.size() +
                          kept.outlined.size() + _key.size() * 4;
            it = _kept.emplace(_key, std::move(kept)).first;
        }
        // The group's band starts at its picture's corner less the pad, as the whole band does.
        _placed.push_back({&it->second, x0, y0});
    }
    return true;
}

void GlyphOutlines::Compose(const OutlinedPicture::Rect& area, const glm::vec4& color, int pad,
                            RgbaCanvas& out) {
    const glm::vec4 under(glm::vec3(color) * color.a, color.a);  // premultiplied
    const int outWidth = out.width;
    const auto areaBytes = static_cast<size_t>(area.x1 - area.x0) * 4;
    for (int y = area.y0; y < area.y1; ++y)
        std::fill_n(&out.rgba[(static_cast<size_t>(y) * outWidth + area.x0) * 4], areaBytes, std::uint8_t{0});
    // Where no text is, the outline of the whole is the strongest of the groups' outlines (each
    // channel grows with the band, and the whole band is the groups' largest): copied where no
    // group before reaches, the stronger taken where one does.
    for (size_t i = 0; i < _placed.size(); ++i) {
        const Placed& p = _placed[i];
        const Kept& k = *p.kept;
        const int x0 = std::max(p.x, area.x0), x1 = std::min(p.x + k.width, area.x1);
        const int y0 = std::max(p.y, area.y0), y1 = std::min(p.y + k.height, area.y1);
        if (x0 >= x1 || y0 >= y1) continue;
        const auto rowBytes = static_cast<size_t>(x1 - x0) * 4;
        for (int oy = y0; oy < y1; ++oy) {
            int from = x1, to = x0;  // columns some group before covers on this row
            for (size_t j = 0; j < i; ++j) {
                const Placed& q = _placed[j];
                if (oy < q.y || oy >= q.y + q.kept->height) continue;
                from = std::min(from, std::max(x0, q.x));
                to = std::max(to, std::min(x1, q.x + q.kept->width));
            }
            const std::uint8_t* src = &k.outline[(static_cast<size_t>(oy - p.y) * k.width + (x0 - p.x)) * 4];
            std::uint8_t* dst = &out.rgba[(static_cast<size_t>(oy) * outWidth + x0) * 4];
            if (from >= to) {
                std::copy_n(src, rowBytes, dst);
                continue;
            }
            const auto a = static_cast<size_t>(from - x0) * 4, b = static_cast<size_t>(to - x0) * 4;
            std::copy_n(src, a, dst);
            // The texels of outlines of one colour are ordered: of two, the one of the larger band is
            // at least as large in every channel. So the larger of them read as one word (whatever
            // the channels' order in it) is their channel-by-channel maximum.
            for (size_t x = a; x < b; x += 4) {
                std::uint32_t mine = 0, there = 0;
                std::memcpy(&mine, src + x, 4);
                std::memcpy(&there, dst + x, 4);
                if (mine > there) std::memcpy(dst + x, &mine, 4);
            }
            std::copy_n(src + b, rowBytes - b, dst + b);
        }
    }
    // The group's own picture outlined where no other group reaches; where one does, its text over
    // the whole band there: its own band raised to the bands of the groups that reach it.
    std::vector<const Placed*> reaching;
    std::vector<std::pair<int, int>> spans;
    for (const Placed& p : _placed) {
        const Kept& k = *p.kept;
        const int w = k.width - 2 * pad;
        const int left = p.x + pad, top = p.y + pad;  // the group's box in the outlined picture
        // The part of the box in the area.
        const int x0 = std::max(left, area.x0), x1 = std::min(left + w, area.x1);
        const int y0 = std::max(top, area.y0), y1 = std::min(top + k.height - 2 * pad, area.y1);
        if (x0 >= x1 || y0 >= y1) continue;
        reaching.clear();
        for (const Placed& q : _placed)
            if (&q != &p && q.x < x1 && x0 < q.x + q.kept->width && q.y < y1 && y0 < q.y + q.kept->height)
                reaching.push_back(&q);
        for (int oy = y0; oy < y1; ++oy) {
            const int y = oy - top;
            // The columns other groups reach on this row, in order and joined where they meet.
            spans.clear();
            for (const Placed* q : reaching)
                if (oy >= q->y && oy < q->y + q->kept->height)
                    spans.push_back({std::max(x0, q->x), std::min(x1, q->x + q->kept->width)});
            std::sort(spans.begin(), spans.end());
            const std::uint8_t* text = &k.text[static_cast<size_t>(y) * w * 4];
            const std::uint8_t* own = &k.outlined[static_cast<size_t>(y) * w * 4];
            std::uint8_t* row = &out.rgba[static_cast<size_t>(oy) * outWidth * 4];
            int x = x0;  // columns before it are done
            for (auto [from, to] : spans) {
                from = std::max(from, x);
                if (from >= to) continue;
                std::copy_n(own + static_cast<size_t>(x - left) * 4, static_cast<size_t>(from - x) * 4,
                            row + static_cast<size_t>(x) * 4);
                for (int ox = from; ox < to; ++ox) {
                    const std::uint8_t* s = text + static_cast<size_t>(ox - left) * 4;
                    if (s[3] == 0) continue;  // the groups' outlines, laid together above
                    std::uint8_t* o = row + static_cast<size_t>(ox) * 4;
                    if (s[3] == 255) {  // a full glyph hides the outline
                        std::copy_n(s, 4, o);
                        continue;
                    }
                    float band = k.band[static_cast<size_t>(y + pad) * k.width + ox - p.x];
                    for (const Placed* q : reaching) {
                        const int qx = ox - q->x, qy = oy - q->y;
                        if (qx >= 0 && qx < q->kept->width && qy >= 0 && qy < q->kept->height)
                            band =
                                std::max(band, q->kept->band[static_cast<size_t>(qy) * q->kept->width + qx]);
                    }
                    TextOverOutlineTexel(s, band, under, o);
                }
                x = to;
            }
            std::copy_n(own + static_cast<size_t>(x - left) * 4, static_cast<size_t>(x1 - x) * 4,
                        row + static_cast<size_t>(x) * 4);
        }
    }
}

bool GlyphOutlines::Picture(const std::vector<InkGlyph>& glyphs, int width, int height, float texels,
                            const glm::vec4& color, RgbaCanvas& out) {
    if (!Place(glyphs, width, height, texels, color)) return false;
    const int pad = OutlinePad(texels);
    out.width = width + 2 * pad;
    out.height = height + 2 * pad;
    out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
    Compose({0, 0, out.width, out.height}, color, pad, out);
    return true;
}

bool GlyphOutlines::Picture(const std::vector<InkGlyph>& glyphs, int width, int height, float texels,
                            const glm::vec4& color, OutlinedPicture& out) {
    if (!Place(glyphs, width, height, texels, color)) return false;
    const int pad = OutlinePad(texels);
    const int outWidth = width + 2 * pad, outHeight = height + 2 * pad;
    std::vector<OutlinedPicture::Part> parts;
    parts.reserve(_placed.size());
    for (const Placed& p : _placed) parts.push_back({p.kept, p.x, p.y, p.kept->width, p.kept->height});
    RgbaCanvas& canvas = out._canvas;
    OutlinedPicture::Rect area{0, 0, outWidth, outHeight};
    if (out._by == this && out._generation == _generation && canvas.width == outWidth &&
        canvas.height == outHeight) {
        // A texel's value depends only on the groups whose bands cover it: only the bands of
        // groups in one of the two texts and not the other change.
        area = {outWidth, outHeight, 0, 0};
        auto add = [&](const std::vector<OutlinedPicture::Part>& from,
                       const std::vector<OutlinedPicture::Part>& in) {
            for (const OutlinedPicture::Part& d : from) {
                if (std::find(in.begin(), in.end(), d) != in.end()) continue;
                area.x0 = std::min(area.x0, d.x);
                area.y0 = std::min(area.y0, d.y);
                area.x1 = std::max(area.x1, d.x + d.width);
                area.y1 = std::max(area.y1, d.y + d.height);
            }
        };
        add(out._parts, parts);
        add(parts, out._parts);
        if (area.empty()) area = {};
    } else {
        canvas.width = outWidth;
        canvas.height = outHeight;
        canvas.rgba.resize(static_cast<size_t>(outWidth) * outHeight * 4);
    }
    if (!area.empty()) Compose(area, color, pad, canvas);
    out._changed = area;
    out._parts = std::move(parts);
    out._by = this;
    out._generation = _generation;
    return true;
}

void OutlinedPicture::Reset() {
    _parts.clear();
    _by = nullptr;
    _generation = 0;
    _changed = {};
}

}  // namespace engine::text
