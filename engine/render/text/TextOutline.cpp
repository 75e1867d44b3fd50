#include "engine/render/text/TextOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::text {
namespace {

// The picture's coverage (alpha, 0 to 1) with a ring of one texel copied from its edge around it,
// as a linear texture sampler clamped to its edge reads it.
std::vector<float> EdgeRingedCoverage(const RgbaCanvas& text) {
    const int w = text.width + 2, h = text.height + 2;
    std::vector<float> grid(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const int ty = std::clamp(y - 1, 0, text.height - 1);
        for (int x = 0; x < w; ++x) {
            const int tx = std::clamp(x - 1, 0, text.width - 1);
            grid[static_cast<size_t>(y) * w + x] =
                static_cast<float>(text.rgba[(static_cast<size_t>(ty) * text.width + tx) * 4 + 3]) / 255.f;
        }
    }
    return grid;
}

// Raises `band` (one value a texel of the padded picture) to the coverage sampled `d` texels from
// each texel's centre, filtered like a linear texture sampler clamped to its edge, nothing outside
// the picture. The filter's weights are the same for every texel, so each offset is one pass.
void RaiseToSample(const RgbaCanvas& text, const std::vector<float>& grid, int pad, glm::vec2 d, int outWidth,
                   int outHeight, std::vector<float>& band) {
    const int gw = text.width + 2;
    const auto w = static_cast<float>(text.width), h = static_cast<float>(text.height);
    const float fx = std::floor(d.x), fy = std::floor(d.y);
    const float wx = d.x - fx, wy = d.y - fy;
    const int ox = static_cast<int>(fx), oy = static_cast<int>(fy);
    // The texels whose sample falls inside the picture: a range of columns, the same for every row.
    auto inside = [&](int x) {
        const float sx = static_cast<float>(x - pad) + 0.5f + d.x;
        return sx >= 0.f && sx <= w;
    };
    int first = std::max(static_cast<int>(std::ceil(static_cast<float>(pad) - 0.5f - d.x)) - 1, 0);
    while (first < outWidth && !inside(first)) ++first;
    int last = first;
    while (last < outWidth && inside(last)) ++last;
    for (int y = 0; y < outHeight; ++y) {
        const float sy = static_cast<float>(y - pad) + 0.5f + d.y;
        if (sy < 0.f || sy > h) continue;
        const int gy = y - pad + oy + 1;  // the grid row above the sample (the ring is row 0)
        const float* top = &grid[static_cast<size_t>(gy) * gw];
        const float* bottom = top + gw;
        float* out = &band[static_cast<size_t>(y) * outWidth];
        const int shift = ox + 1 - pad;  // from a texel's column to the grid column left of its sample
        for (int x = first; x < last; ++x) {
            const int g = x + shift;
            const float upper = top[g] + (top[g + 1] - top[g]) * wx;
            const float lower = bottom[g] + (bottom[g + 1] - bottom[g]) * wx;
            out[x] = std::max(out[x], upper + (lower - upper) * wy);
        }
    }
}

}  // namespace

int OutlinePad(float texels) {
    return static_cast<int>(std::ceil(std::max(texels, 0.f))) + 2;
}

std::vector<float> OutlineBand(const RgbaCanvas& text, float texels) {
    const int pad = OutlinePad(texels);
    const int width = text.width + 2 * pad, height = text.height + 2 * pad;
    std::vector<float> band(static_cast<size_t>(width) * height, 0.f);
    if (text.width <= 0 || text.height <= 0) return band;
    // A texel's own coverage, raised to the largest coverage on two rings of eight samples around
    // it, at the outline's width and at half of it.
    const std::vector<float> grid = EdgeRingedCoverage(text);
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 4.f;
        const glm::vec2 d = glm::vec2(std::cos(angle), std::sin(angle)) * texels;
        RaiseToSample(text, grid, pad, d, width, height, band);
        RaiseToSample(text, grid, pad, 0.5f * d, width, height, band);
    }
    return band;
}

RgbaCanvas Composite(const RgbaCanvas& text, const std::vector<float>& band, float texels,
                     const glm::vec4& color) {
    const int pad = OutlinePad(texels);
    RgbaCanvas out{text.width + 2 * pad, text.height + 2 * pad, {}};
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    if (text.width <= 0 || text.height <= 0) return out;
    const glm::vec4 under(glm::vec3(color) * color.a, color.a);  // premultiplied
    for (int y = 0; y < out.height; ++y) {
        const float* b = &band[static_cast<size_t>(y) * out.width];
        std::uint8_t* row = &out.rgba[static_cast<size_t>(y) * out.width * 4];
        const int ty = y - pad;
        const bool textRow = ty >= 0 && ty < text.height;
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* o = row + static_cast<size_t>(x) * 4;
            const int tx = x - pad;
            const std::uint8_t* s = textRow && tx >= 0 && tx < text.width
                                        ? &text.rgba[(static_cast<size_t>(ty) * text.width + tx) * 4]
                                        : nullptr;
            if (!s || s[3] == 0)
                OutlineTexel(b[x], under, o);
            else if (s[3] == 255)
                std::copy(s, s + 4, o);  // a full glyph hides the outline
            else
                TextOverOutlineTexel(s, b[x], under, o);
        }
    }
    return out;
}

RgbaCanvas Outlined(const RgbaCanvas& text, float texels, const glm::vec4& color) {
    return Composite(text, OutlineBand(text, texels), texels, color);
}

}  // namespace engine::text
