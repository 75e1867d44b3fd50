#pragma once
// The maths between the game's logical screen, the window and its drawable pixels. The window may be
// smaller than the logical screen (scaled to fit the display) or any shape after a resize; the
// picture is letterboxed into it keeping the logical aspect ratio, or the logical screen follows the
// window's shape (FollowWindowScreen).
#include <glm/glm.hpp>

#include "engine/platform/Platform.h"

namespace engine {

// The window size for a logical screen on a display whose usable area is `usable`: the logical
// size, scaled down uniformly (never up) when it does not fit.
glm::ivec2 FitWindowSize(glm::ivec2 logical, glm::ivec2 usable);

// The logical screen for a window of `window` points, given that a window of `opened` points shows
// the screen `device` (the scale the window opened with): exactly `device` while the window keeps its
// opening size, otherwise the window's size at that scale, at least a pixel a side.
glm::ivec2 FollowWindowScreen(glm::ivec2 device, glm::ivec2 opened, glm::ivec2 window);

// The safe area of `screen` that keeps the insets `deviceSafe` leaves on a `device` screen from each
// edge; a side that the insets would cover entirely keeps no safe width (or height).
PixelRect KeepInsets(glm::ivec2 device, const PixelRect& deviceSafe, glm::ivec2 screen);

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
