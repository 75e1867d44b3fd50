#include "engine/platform/sdl/ScreenFit.h"

#include <algorithm>
#include <cmath>

namespace engine {

glm::ivec2 FitWindowSize(glm::ivec2 logical, glm::ivec2 usable) {
    if (usable.x <= 0 || usable.y <= 0) return logical;
    float scale = std::min({1.f, static_cast<float>(usable.x) / static_cast<float>(logical.x),
                            static_cast<float>(usable.y) / static_cast<float>(logical.y)});
    if (scale >= 1.f) return logical;
    // A hair of slack so that a side scaled to exactly the display's size is not floored one short.
    return glm::max(glm::ivec2(1), glm::ivec2(glm::floor(glm::vec2(logical) * scale + 1e-3f)));
}

glm::ivec2 FollowWindowScreen(glm::ivec2 device, glm::ivec2 opened, glm::ivec2 window) {
    if (window == opened || opened.x <= 0 || opened.y <= 0) return device;
    // One scale for both sides (the opening window may round its sides differently): the width's.
    const float perPoint = static_cast<float>(device.x) / static_cast<float>(opened.x);
    return glm::max(glm::ivec2(1), glm::ivec2(glm::round(glm::vec2(window) * perPoint)));
}

PixelRect KeepInsets(glm::ivec2 device, const PixelRect& deviceSafe, glm::ivec2 screen) {
    const float left = deviceSafe.x, bottom = deviceSafe.y;
    const float right = static_cast<float>(device.x) - deviceSafe.x - deviceSafe.width;
    const float top = static_cast<float>(device.y) - deviceSafe.y - deviceSafe.height;
    const float w = static_cast<float>(screen.x), h = static_cast<float>(screen.y);
    return {std::min(left, w), std::min(bottom, h), std::max(0.f, w - left - right),
            std::max(0.f, h - bottom - top)};
}

PixelRect LetterboxViewport(glm::ivec2 logical, glm::ivec2 drawable) {
    glm::vec2 d = glm::max(glm::vec2(drawable), glm::vec2(1.f));
    glm::vec2 l = glm::max(glm::vec2(logical), glm::vec2(1.f));
    float scale = std::min(d.x / l.x, d.y / l.y);
    // Whole pixels, so the picture is not resampled by a fraction of a pixel at its edges.
    float w = std::max(1.f, std::round(l.x * scale));
    float h = std::max(1.f, std::round(l.y * scale));
    return {std::floor((d.x - w) * 0.5f), std::floor((d.y - h) * 0.5f), w, h};
}

ScreenMapping::ScreenMapping(glm::ivec2 logical, glm::ivec2 window, glm::ivec2 drawable)
    : _logical(glm::max(logical, glm::ivec2(1))),
      _window(glm::max(window, glm::ivec2(1))),
      _drawable(glm::max(drawable, glm::ivec2(1))),
      _viewport(LetterboxViewport(_logical, _drawable)),
      _scale(_viewport.width / static_cast<float>(_logical.x)) {}

glm::vec2 ScreenMapping::WindowToLogical(glm::vec2 windowPoint) const {
    glm::vec2 perPoint = glm::vec2(_drawable) / glm::vec2(_window);
    glm::vec2 pixel = windowPoint * perPoint;
    pixel.y = static_cast<float>(_drawable.y) - pixel.y;  // bottom-left origin
    glm::vec2 inViewport = pixel - glm::vec2(_viewport.x, _viewport.y);
    return inViewport / _scale;
}

}  // namespace engine
