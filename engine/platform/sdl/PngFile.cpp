/*
 * Saves and loads images through SDL surfaces, turning the rows over both ways because the pixels
 * are held bottom row first. Saving checks the size, copies into a fresh surface and encodes that;
 * loading decodes, converts to one known layout and copies out.
 */
#include "engine/platform/sdl/PngFile.h"

#include <SDL_image.h>

#include <cstring>
#include <stdexcept>

#include "engine/platform/sdl/SdlHandles.h"

namespace engine {

glm::u8vec4 RgbaImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return glm::u8vec4(0);
    const std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void SavePng(const RgbaImage& image, const std::filesystem::path& path) {
    // The copy below goes by width and height alone, so a shorter buffer would be read past its
    // end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
        throw std::runtime_error("Cannot write " + path.string() +
                                 ": the image is empty or its size is wrong");
    sdl::SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_RGBA32));
    if (!surface) sdl::ThrowSdlError("Cannot write " + path.string());
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    auto* pixels = static_cast<std::uint8_t*>(surface->pixels);
    // Surface rows are stepped by pitch, which may be wider than the pixels, while the vector is
    // packed: with height 3, surface row 0 comes from stored row 2.
    for (int row = 0; row < image.height; ++row)  // PNG rows go top first
        std::memcpy(pixels + static_cast<size_t>(row) * surface->pitch,
                    &image.rgba[static_cast<size_t>(image.height - 1 - row) * rowBytes], rowBytes);
    if (IMG_SavePNG(surface.get(), path.string().c_str()) != 0)
        throw std::runtime_error("Cannot write " + path.string() + ": " + IMG_GetError());
}

RgbaImage LoadPng(const std::filesystem::path& path) {
    sdl::SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (!loaded) throw std::runtime_error("Cannot read " + path.string() + ": " + IMG_GetError());
    // A file may decode to a palette or to three channels; RGBA32 gives four bytes a pixel in R,
    // G, B, A order on any machine, as the copy needs.
    sdl::SurfacePtr surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface) sdl::ThrowSdlError("Cannot read " + path.string());
    RgbaImage image{surface->w, surface->h, {}};
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    image.rgba.resize(rowBytes * image.height);
    const auto* pixels = static_cast<const std::uint8_t*>(surface->pixels);
    for (int row = 0; row < image.height; ++row)
        std::memcpy(&image.rgba[static_cast<size_t>(image.height - 1 - row) * rowBytes],
                    pixels + static_cast<size_t>(row) * surface->pitch, rowBytes);
    return image;
}

}  // namespace engine
