#pragma once
// A sprite: a small immutable description of what a renderer draws in a rectangle. Shared between
// images and buttons through SpritePtr; never changed once made, so sharing is safe.
#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine::ui {

enum class SpriteShape { Rect, RoundedRect, Circle, Arrow, Icon };

struct Sprite {
    std::string name;
    glm::vec4 color{1.f};  // rgba 0..1; the renderer multiplies it with the image's colour
    SpriteShape shape = SpriteShape::Rect;
    std::string icon;  // the icon's name when shape is Icon
};

using SpritePtr = std::shared_ptr<const Sprite>;

inline SpritePtr MakeSprite(std::string name, glm::vec4 color = glm::vec4(1.f),
                            SpriteShape shape = SpriteShape::Rect, std::string icon = {}) {
    return std::make_shared<const Sprite>(Sprite{std::move(name), color, shape, std::move(icon)});
}

}  // namespace engine::ui
