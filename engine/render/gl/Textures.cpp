#include "engine/render/gl/Textures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine::gl {
namespace {

// The next smaller level of a mipmap chain: each texel the mean of the 2 x 2 it covers (of the one
// row or column left once a side is down to one texel).
std::vector<std::uint8_t> HalfSize(int width, int height, const std::vector<std::uint8_t>& rgba) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    std::vector<std::uint8_t> out(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        int sx = std::min(2 * x + dx, width - 1), sy = std::min(2 * y + dy, height - 1);
                        sum += rgba[(static_cast<size_t>(sy) * width + sx) * 4 + c];
                    }
                out[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
    return out;
}

// Uploads every level of the mipmap chain, made here: glGenerateMipmap would have the driver build
// its blit shaders first, which costs a software renderer tens of milliseconds at start-up.
Texture Upload(int width, int height, std::vector<std::uint8_t> rgba, bool repeat) {
    Texture texture = Texture::Make();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (GLint level = 0;; ++level) {
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
        if (width == 1 && height == 1) break;
        rgba = HalfSize(width, height, rgba);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return texture;
}

}  // namespace

Texture MakeStripesTexture() {
    constexpr int Size = 64;
    std::vector<std::uint8_t> rgba(Size * Size * 4);
    for (int y = 0; y < Size; ++y) {
        // Distance in texels to the nearest band edge (at v = 0 and v = 0.5), for a 2-texel blend.
        float v = (static_cast<float>(y) + 0.5f) / Size;
        float toEdge = std::min({std::abs(v - 0.5f), v, 1.f - v}) * Size;
        float light = v < 0.5f ? 1.f : 0.55f;
        float blend = std::clamp(toEdge / 2.f, 0.f, 1.f);
        float value = 0.775f + (light - 0.775f) * blend;
        auto byte = static_cast<std::uint8_t>(std::lround(value * 255.f));
        for (int x = 0; x < Size; ++x) {
            std::uint8_t* p = &rgba[(y * Size + x) * 4];
            p[0] = p[1] = p[2] = byte;
            p[3] = 255;
        }
    }
    return Upload(Size, Size, std::move(rgba), true);
}

Texture MakeSoftDotTexture() {
    constexpr int Size = 64;
    std::vector<std::uint8_t> rgba(Size * Size * 4);
    auto smoothstep = [](float e0, float e1, float x) {
        float t = std::clamp((x - e0) / (e1 - e0), 0.f, 1.f);
        return t * t * (3.f - 2.f * t);
    };
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            float cx = 2.f * (static_cast<float>(x) + 0.5f) / Size - 1.f;
            float cy = 2.f * (static_cast<float>(y) + 0.5f) / Size - 1.f;
            float alpha = 1.f - smoothstep(0.55f, 1.f, std::sqrt(cx * cx + cy * cy));
            std::uint8_t* p = &rgba[(y * Size + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(alpha * 255.f));
        }
    return Upload(Size, Size, std::move(rgba), false);
}

}  // namespace engine::gl
