#pragma once
// What a GPU renderer needs of the screen a window backend draws on: the logical screen the game
// sees, the drawable's pixels, where the logical screen lands in them, and the kind of GL context.
// The desktop window and the browser canvas are both one.
#include <glm/glm.hpp>

#include "engine/platform/Platform.h"

namespace engine {

class RenderSurface {
public:
    virtual ~RenderSurface() = default;
    // The screen the game lays itself out on, in its pixels.
    virtual glm::ivec2 ScreenSize() const = 0;
    // The surface's size in device pixels.
    virtual glm::ivec2 DrawableSize() const = 0;
    // Where the logical screen is drawn, in drawable pixels (origin bottom left).
    virtual PixelRect Viewport() const = 0;
    // Drawable pixels per logical screen pixel.
    virtual float DrawableScale() const = 0;
    // True for an OpenGL ES (WebGL 2) context, false for desktop OpenGL core.
    virtual bool IsGles() const = 0;
};

}  // namespace engine
