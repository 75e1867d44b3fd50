#pragma once
// The maths between the game's logical screen, the window and its drawable pixels. The game always
// sees the device profile's screen; the window may be smaller (scaled to fit the display) or any
// shape after a resize, and the picture is letterboxed into it keeping the logical aspect ratio.
#include <glm/glm.hpp>

#include "engine/platform/Platform.h"

namespace engine {

// The window size for a logical screen on a display whose usable area is `usable`: the logical
// size, scaled down uniformly (never up) when it does not fit.
glm::ivec2 FitWindowSize(glm::ivec2 logical, glm::ivec2 usable);

// The largest rect of the logical aspect ratio centred in `drawable` (pixels, origin bottom left).
PixelRect LetterboxViewport(glm::ivec2 logical, glm::ivec2 drawable);

// Maps a window point (SDL's points: origin top left, y down) to the logical screen (origin bottom
// left), through the window-to-drawable scale and the letterbox viewport.
class ScreenMapping {
public:
    ScreenMapping() = default;
    ScreenMapping(glm::ivec2 logical, glm::ivec2 window, glm::ivec2 drawable);

    glm::vec2 WindowToLogical(glm::vec2 windowPoint) const;
    // Where the logical screen is drawn, in drawable pixels.
    const PixelRect& viewport() const { return _viewport; }
    glm::ivec2 drawable() const { return _drawable; }
    glm::ivec2 window() const { return _window; }
    // Drawable pixels per logical pixel (1 when the window shows the screen at its size).
    float drawableScale() const { return _scale; }

private:
    glm::ivec2 _logical{1};
    glm::ivec2 _window{1};
    glm::ivec2 _drawable{1};
    PixelRect _viewport{0, 0, 1, 1};
    float _scale = 1.f;
};

}  // namespace engine
