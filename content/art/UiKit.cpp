/*
 * Builds the user interface out of small pieces, each a new child object of the parent it is
 * given. Box is the common base: text, pictures, bars and lines start from it, a button starts
 * from a picture, and columns and rows are lines with a fixed axis. Sizes, offsets, font sizes and
 * spacings are passed unscaled and reach the components through callbacks given to Scaled, which
 * multiply them by the factor u. Panel and Backdrop stretch instead and register no callback.
 */
#include "content/art/UiKit.h"

#include <algorithm>

namespace chowline::content {

using engine::GameObject;
namespace ui = engine::ui;

GameObject& UiKit::Panel(GameObject& parent, const std::string& name) const {
    GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    go.AddComponent<ui::RectTransform>().Stretch();
    return go;
}

GameObject& UiKit::Box(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 offset) const {
    GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    auto& rect = go.AddComponent<ui::RectTransform>();
    // The lambda copies the unscaled values, so it does not depend on this call's arguments and
    // each run starts from them again rather than from an already scaled result. With u = 1.5, a
    // size of 200 by 80 is placed as 300 by 120, while the anchor is passed on unchanged.
    Scaled(rect,
           [anchor, size, offset](ui::RectTransform& r, float u) { r.Place(anchor, size * u, offset * u); });
    return go;
}

ui::Label& UiKit::Text(GameObject& parent, const std::string& name, const std::string& text, float fontSize,
                       glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, glm::vec4 color) const {
    auto& label = Box(parent, name, anchor, size, offset).AddComponent<ui::Label>(text);
    Scaled(label, [fontSize](ui::Label& l, float u) { l.fontSize = fontSize * u; });
    label.color = color;
    label.overflow = ui::TextOverflow::Shrink;
    return label;
}

// Expects a label made by Text: the width is worked out from the font size already multiplied by
// u, so the font size callback has to be registered before this one.
ui::Label& UiKit::Outlined(ui::Label& label, glm::vec4 color) const {
    label.outlineColor = color;
    // Set after the font size, which was registered first.
    Scaled(label, [](ui::Label& l, float u) { l.outlineWidth = OutlineWidth(l.fontSize, u); });
    return label;
}

ui::Image& UiKit::Backdrop(GameObject& parent, const std::string& name, glm::vec4 color) const {
    GameObject& go = parent.scene().CreateObject(name, &parent.transform());
    auto& rect = go.AddComponent<ui::RectTransform>();
    rect.Stretch();
    rect.layoutOnScreen = true;
    auto& image = go.AddComponent<ui::Image>();
    image.color = color;
    return image;
}

ui::Image& UiKit::Picture(GameObject& parent, const std::string& name, ui::SpritePtr sprite, glm::vec2 anchor,
                          glm::vec2 size, glm::vec2 offset) const {
    auto& image = Box(parent, name, anchor, size, offset).AddComponent<ui::Image>();
    image.sprite = std::move(sprite);
    return image;
}

ui::Button& UiKit::Button(GameObject& parent, const std::string& name, ui::SpritePtr sprite, glm::vec2 anchor,
                          glm::vec2 size, glm::vec2 offset, const std::string& caption) const {
    auto& image = Picture(parent, name, std::move(sprite), anchor, size, offset);
    auto& button = image.gameObject().AddComponent<ui::Button>();
    // Image and button sit on the same object, so this plain pointer refers to a sibling
    // component.
    button.targetGraphic = &image;
    // The caption is a child of the button, so it takes the button's full size with no offset of
    // its own; an empty caption creates no object.
    if (!caption.empty())
        Text(image.gameObject(), "Caption", caption, 40.f, {0.5f, 0.5f}, size, glm::vec2(0.f), palette::Ink);
    return button;
}

GameObject& UiKit::Line(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                        glm::vec2 offset, float spacing, ui::LinearGroup::Axis axis) const {
    GameObject& go = Box(parent, name, anchor, size, offset);
    auto& group = go.AddComponent<ui::LinearGroup>();
    group.axis = axis;
    // Box has already registered the line's size and offset; the gap needs its own callback to
    // keep in proportion, so 10 becomes 20 at u = 2.
    Scaled(group, [spacing](ui::LinearGroup& g, float u) { g.spacing = spacing * u; });
    return go;
}

GameObject& UiKit::Column(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                          glm::vec2 offset, float spacing) const {
    return Line(parent, name, anchor, size, offset, spacing, ui::LinearGroup::Axis::Vertical);
}

GameObject& UiKit::Row(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 offset, float spacing) const {
    return Line(parent, name, anchor, size, offset, spacing, ui::LinearGroup::Axis::Horizontal);
}

ui::Slider& UiKit::Bar(GameObject& parent, const std::string& name, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 offset) const {
    auto& slider = Box(parent, name, anchor, size, offset).AddComponent<ui::Slider>();
    // Callers give the fill as a share from 0 to 1, whatever the bar's size.
    slider.SetRange(0.f, 1.f);
    return slider;
}

ui::SpritePtr UiKit::Icon(const std::string& icon, glm::vec4 color) {
    // The icon's name is passed twice, as the sprite's name and as the icon to draw.
    return ui::MakeSprite(icon, color, ui::SpriteShape::Icon, icon);
}
ui::SpritePtr UiKit::Round(const std::string& name, glm::vec4 color) {
    return ui::MakeSprite(name, color, ui::SpriteShape::RoundedRect);
}
ui::SpritePtr UiKit::Flat(const std::string& name, glm::vec4 color) {
    return ui::MakeSprite(name, color, ui::SpriteShape::Rect);
}

}  // namespace chowline::content
