#pragma once
// Helpers that lay out the user interface: panels, labels, images, buttons and sliders placed by
// anchors and in columns and rows, in design units that the screen's ScaledLayout turns into pixels
// (again whenever the screen changes shape).
#include <glm/glm.hpp>

#include <algorithm>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LinearGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaledLayout.h"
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
    // Builds into the screen whose scale is `layout` (a component of the screen's root, which
    // outlives the kit's use while the screen is built).
    explicit UiKit(engine::ui::ScaledLayout& layout) : _layout(&layout) {}
    // Pixels per design unit now.
    float unit() const { return _layout->unit(); }

    // Calls `apply(component, unit)` now and again whenever the screen's unit changes: what a
    // component keeps in pixels (a distance, a size) is set from design units there.
    template <class T, class F>
    void Scaled(T& component, F apply) const {
        _layout->Scale(component, apply);
    }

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
    // A box that lines its children up: a column from the top down or a row from the left,
    // `spacing` design units apart and centred in the box. The children's own offsets along the line
    // are ignored; add them in order.
    engine::GameObject& Column(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                               glm::vec2 size, glm::vec2 offset, float spacing) const;
    engine::GameObject& Row(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 size, glm::vec2 offset, float spacing) const;
    engine::ui::Slider& Bar(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                            glm::vec2 size, glm::vec2 offset = glm::vec2(0.f)) const;
    // An image filling the whole screen however narrow its parent is (the safe area, a tablet's
    // column), moving with its parent's slides. Make it first among its siblings so it draws beneath
    // them.
    engine::ui::Image& Backdrop(engine::GameObject& parent, const std::string& name, glm::vec4 color) const;
    // Gives a label that sits on the world an outline that reads against any background.
    engine::ui::Label& Outlined(engine::ui::Label& label, glm::vec4 color = palette::Ink) const;
    // The width of that outline for text of `fontSize` pixels at `unit` pixels a design unit.
    static float OutlineWidth(float fontSize, float unit) { return std::max(3.f * unit, 0.085f * fontSize); }

    static engine::ui::SpritePtr Icon(const std::string& icon, glm::vec4 color = palette::Paper);
    static engine::ui::SpritePtr Round(const std::string& name, glm::vec4 color);
    static engine::ui::SpritePtr Flat(const std::string& name, glm::vec4 color);

private:
    engine::GameObject& Line(engine::GameObject& parent, const std::string& name, glm::vec2 anchor,
                             glm::vec2 size, glm::vec2 offset, float spacing,
                             engine::ui::LinearGroup::Axis axis) const;
    engine::ui::ScaledLayout* _layout;
};

}  // namespace chowline::content
