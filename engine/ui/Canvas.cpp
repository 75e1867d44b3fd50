/*
 * Turns the platform's integer screen size into a float rectangle anchored at zero.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"

namespace engine::ui {

PixelRect Canvas::ScreenRect() {
    glm::ivec2 size = Engine::Get().platform().ScreenSize();
    return {0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y)};
}

}  // namespace engine::ui
