// PNG files through stb_image and stb_image_write, in every build: header-only, so a window start
// maps no image library for them.
#include <cstring>
#include <stdexcept>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/platform/PngFile.h"

namespace engine {

glm::u8vec4 RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    // The cast comes first so the index is worked out in size_t and not in int: in an image 10
    // wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void SavePng(const RgbaImage& image, const std::filesystem::path& path) {
    // The signs are checked before the product, since a negative side cast to size_t would wrap; a
    // matching size keeps the writer from reading past the vector.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        throw std::runtime_error("Cannot write " + path.string() +
                                 ": the image is empty or its size is wrong");
    stbi_flip_vertically_on_write(1);  // PNG rows go top first
    if (!stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(),
                        image.width * 4))
        throw std::runtime_error("Cannot write " + path.string());
}

RgbaImage LoadPng(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    // The last argument asks for four channels whatever the file holds, so a decoded row is w * 4
    // bytes.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &w, &h, &channels, 4);
    if (!pixels) throw std::runtime_error("Cannot read " + path.string() + ": " + stbi_failure_reason());
    RgbaImage image{w, h, {}};
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    image.rgba.resize(rowBytes * h);
    // Turns the rows over: with h = 3, decoded row 0 goes to stored row 2.
    for (int row = 0; row < h; ++row)
        std::memcpy(&image.rgba[static_cast<size_t>(h - 1 - row) * rowBytes], pixels + row * rowBytes,
                    rowBytes);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
