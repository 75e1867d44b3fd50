#pragma once
// The primitive shapes the 2D pass draws (as signed-distance fields, so edges stay smooth at any
// size), and how a sprite's shape or icon is made of them. Coordinates are screen pixels, origin
// bottom left.
#include <glm/glm.hpp>

#include <string_view>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/ui/Sprite.h"

namespace engine::gl {

// Values shared with the 2D shader.
enum class ShapeKind : int { Box = 0, Ellipse = 1, Segment = 2, Triangle = 3, Arc = 4, Texture = 5 };

struct UiShape {
    ShapeKind kind = ShapeKind::Box;
    // Box, Ellipse, Texture: a = centre, b = half size. Segment: from a to b. Triangle: a, b, c.
    // Arc: a = centre, b.x = radius, b.y = cosine of half the opening angle, c = the unit direction
    // the arc faces.
    glm::vec2 a{0.f}, b{0.f}, c{0.f};
    float radius = 0.f;  // Box: corner radius; Segment and Arc: half the line width
    float stroke = 0.f;  // > 0: only an outline of this width
};

// The rectangle a shape covers, its outline and line widths included.
PixelRect ShapeBounds(const UiShape& shape);

// The shapes that draw a sprite of `shape` (and `icon` for icons) filling `rect`. Icons keep their
// proportions in the largest centred square. An icon name ending in "_off" or "-off" is crossed
// out. Returns false (and draws a plain disc) for an icon name it does not know.
bool AppendSpriteShapes(ui::SpriteShape shape, std::string_view icon, const PixelRect& rect,
                        std::vector<UiShape>& out);

}  // namespace engine::gl
