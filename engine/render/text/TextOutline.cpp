#include "engine/render/text/TextOutline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine::text {
namespace {

// The coverage (alpha) of `text` at a point in texel units (x right, y down, the picture's corner
// at 0), filtered like a linear texture sampler clamped to its edge; nothing outside the picture.
float CoverageAt(const RgbaCanvas& text, float x, float y) {
    const auto w = static_cast<float>(text.width), h = static_cast<float>(text.height);
    if (x < 0.f || y < 0.f || x > w || y > h) return 0.f;
    const float fx = x - 0.5f, fy = y - 0.5f;
    const float x0 = std::floor(fx), y0 = std::floor(fy);
    const float tx = fx - x0, ty = fy - y0;
    auto alpha = [&](float cx, float cy) {
        int ix = std::clamp(static_cast<int>(cx), 0, text.width - 1);
        int iy = std::clamp(static_cast<int>(cy), 0, text.height - 1);
        return static_cast<float>(text.rgba[(static_cast<size_t>(iy) * text.width + ix) * 4 + 3]);
    };
    float top = alpha(x0, y0) * (1.f - tx) + alpha(x0 + 1.f, y0) * tx;
    float bottom = alpha(x0, y0 + 1.f) * (1.f - tx) + alpha(x0 + 1.f, y0 + 1.f) * tx;
    return (top * (1.f - ty) + bottom * ty) / 255.f;
}

// For every texel of a `pad`-padded picture, whether any glyph texel lies within `reach` texels
// in x and y (a box around it): texels beyond that reach no outline, so they skip the sampling.
std::vector<std::uint8_t> NearGlyphs(const RgbaCanvas& text, int pad, int reach) {
    const int w = text.width + 2 * pad, h = text.height + 2 * pad;
    std::vector<std::uint8_t> rows(static_cast<size_t>(w) * h, 0), near(rows.size(), 0);
    for (int y = 0; y < text.height; ++y)
        for (int x = 0; x < text.width; ++x) {
            if (text.rgba[(static_cast<size_t>(y) * text.width + x) * 4 + 3] == 0) continue;
            const int py = y + pad;
            for (int px = std::max(x + pad - reach, 0); px <= std::min(x + pad + reach, w - 1); ++px)
                rows[static_cast<size_t>(py) * w + px] = 1;
        }
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (!rows[static_cast<size_t>(y) * w + x]) continue;
            for (int py = std::max(y - reach, 0); py <= std::min(y + reach, h - 1); ++py)
                near[static_cast<size_t>(py) * w + x] = 1;
        }
    return near;
}

}  // namespace

int OutlinePad(float texels) {
    return static_cast<int>(std::ceil(std::max(texels, 0.f))) + 2;
}

RgbaCanvas Outlined(const RgbaCanvas& text, float texels, const glm::vec4& color) {
    const int pad = OutlinePad(texels);
    RgbaCanvas out{text.width + 2 * pad, text.height + 2 * pad, {}};
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    if (text.width <= 0 || text.height <= 0) return out;

    std::array<glm::vec2, 16> offsets;
    for (int i = 0; i < 8; ++i) {
        const float angle = static_cast<float>(i) * std::numbers::pi_v<float> / 4.f;
        const glm::vec2 d = glm::vec2(std::cos(angle), std::sin(angle)) * texels;
        offsets[static_cast<size_t>(2 * i)] = d;
        offsets[static_cast<size_t>(2 * i + 1)] = 0.5f * d;
    }
    const std::vector<std::uint8_t> near = NearGlyphs(text, pad, pad);
    const glm::vec4 under(glm::vec3(color) * color.a, color.a);  // premultiplied
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            std::uint8_t* o = &out.rgba[(static_cast<size_t>(y) * out.width + x) * 4];
            const int tx = x - pad, ty = y - pad;
            glm::vec4 t(0.f);
            if (tx >= 0 && ty >= 0 && tx < text.width && ty < text.height) {
                const std::uint8_t* s = &text.rgba[(static_cast<size_t>(ty) * text.width + tx) * 4];
                std::copy(s, s + 4, o);
                if (s[3] == 255) continue;  // a full glyph hides the outline
                t = glm::vec4(s[0], s[1], s[2], s[3]) / 255.f;
            }
            if (!near[static_cast<size_t>(y) * out.width + x]) continue;
            const glm::vec2 centre(static_cast<float>(tx) + 0.5f, static_cast<float>(ty) + 0.5f);
            float band = t.a;
            for (const glm::vec2& d : offsets) band = std::max(band, CoverageAt(text, centre.x + d.x, centre.y + d.y));
            const glm::vec4 c = t + under * band * (1.f - t.a);
            for (int k = 0; k < 4; ++k)
                o[k] = static_cast<std::uint8_t>(std::lround(std::clamp(c[k], 0.f, 1.f) * 255.f));
        }
    return out;
}

}  // namespace engine::text
