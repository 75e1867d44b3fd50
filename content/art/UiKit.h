#pragma once
// Helpers that lay out the user interface: panels, labels, images, buttons and sliders placed by
// anchors in a layout that scales with the screen's height.
#include <glm/glm.hpp>

#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"

namespace chowline::content {

// Colours of the interface.
namespace palette {
inline const glm::vec4 Ink{0.12f, 0.1f, 0.2f, 1.f};
inline const glm::vec4 Paper{1.f, 0.97f, 0.9f, 1.f};
inline const glm::vec4 Accent{1.f, 0.55f, 0.15f, 1.f};
inline const glm::vec4 Good{0.3f, 0.8f, 0.35f, 1.f};
inline const glm::vec4 Poison{0.6f, 0.25f, 0.85f, 1.f};
inline const glm::vec4 Shade{0.05f, 0.04f, 0.1f, 0.72f};
}  // namespace palette

class UiKit {
public:
    // `unit` is one layout pixel on this screen: screen height / 1170.
    explicit UiKit(float unit) : _unit(unit) {}
    float unit() const { return _unit; }

    // A child filling its parent.
    engine::GameObject& Panel(engine::GameObject& parent, const std::string& name) const;
    // A child of `size` layout pixels whose centre sits `offset` layout pixels from `anchor`.
    engine::GameObject& Box(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 size, glm::vec2 offset = glm::vec2(0.f)) const;
    // A label whose text fits its box by size: it breaks lines only where the text does.
    engine::ui::Label& Text(engine::GameObject& parent, const std::string& name, const std::string& text,
                            float fontSize, glm::vec2 anchor, glm::vec2 size,
                            glm::vec2 offset = glm::vec2(0.f), glm::vec4 color = palette::Paper) const;
    engine::ui::Image& Picture(engine::GameObject& parent, const std::string& name,
                               engine::ui::SpritePtr sprite, glm::vec2 anchor, glm::vec2 size,
                               glm::vec2 offset = glm::vec2(0.f)) const;
    // An object with an image and a button control; add the game's button class to it.
    engine::ui::Button& Button(engine::GameObject& parent, const std::string& name,
                               engine::ui::SpritePtr sprite, glm::vec2 anchor, glm::vec2 size,
                               glm::vec2 offset = glm::vec2(0.f), const std::string& caption = {}) const;
    engine::ui::Slider& Bar(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 size, glm::vec2 offset = glm::vec2(0.f)) const;
    // An image filling the whole screen however narrow its parent is (the safe area, a tablet's
    // column), moving with its parent's slides. Make it first among its siblings so it draws beneath
    // them.
    engine::ui::Image& Backdrop(engine::GameObject& parent, const std::string& name, glm::vec4 color) const;
    // Gives a label that sits on the world an outline that reads against any background.
    engine::ui::Label& Outlined(engine::ui::Label& label, glm::vec4 color = palette::Ink) const;

    static engine::ui::SpritePtr Icon(const std::string& icon, glm::vec4 color = palette::Paper);
    static engine::ui::SpritePtr Round(const std::string& name, glm::vec4 color);
    static engine::ui::SpritePtr Flat(const std::string& name, glm::vec4 color);

private:
    float _unit;
};

}  // namespace chowline::content
