#pragma once
// PNG files of RGBA pixels: screenshots out, and reading them back (tools and tests). Rows are
// stored bottom row first, like the screen's pixel coordinates.
#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes, bottom row first

    // The pixel at (x, y), origin bottom left; transparent black outside the image.
    glm::u8vec4 At(int x, int y) const;
};

// Writes `image` as a PNG. Throws std::runtime_error naming the file when it cannot be written.
void SavePng(const RgbaImage& image, const std::filesystem::path& path);
// Reads a PNG as RGBA. Throws std::runtime_error naming the file.
RgbaImage LoadPng(const std::filesystem::path& path);

}  // namespace engine
