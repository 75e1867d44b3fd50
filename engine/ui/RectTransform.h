#pragma once
// A user-interface rectangle, beside the object's Transform. Layout: anchors are fractions of the
// parent rect (the nearest ancestor RectTransform, or the screen when there is none or a Canvas
// comes first), offsets are pixels added to the anchored corners. Presentation: the Transform's
// local x/y then move the rect in pixels (screens slide by tweening local x, popups local y) and its
// local scale scales it about its pivot (popups grow from 0.1 to 1). Moves and scales of ancestors
// carry over to their descendants. Rotation is not applied to the rect.
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/platform/Platform.h"

namespace engine::ui {

class RectTransform : public Component {
public:
    // The default fills the parent.
    glm::vec2 anchorMin{0.f};
    glm::vec2 anchorMax{1.f};
    glm::vec2 offsetMin{0.f};
    glm::vec2 offsetMax{0.f};
    glm::vec2 pivot{0.5f};  // fraction of the rect that scaling keeps in place; the centre by default
    // Anchors and offsets against the whole screen instead of the parent rect, while the ancestors'
    // moves and scales still carry over: a backdrop that reaches past a narrowed parent (a safe
    // area, a tablet's column) yet slides with its panel.
    bool layoutOnScreen = false;

    // Fills the parent: anchors 0..1, no offsets.
    void Stretch();
    // A rect of `size` pixels whose pivot sits `position` pixels from the anchor point `anchor`.
    void Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position = glm::vec2(0.f));

    // Pixels, origin bottom left, from anchors and offsets only (no moves or scales anywhere).
    PixelRect LayoutRect() const;
    // Pixels, origin bottom left, as drawn: layout, then this object's and its ancestors' moves and
    // scales. A negative scale flips the rect; the result always has a non-negative size.
    PixelRect ScreenRect() const;
    // The scale from layout pixels to screen pixels (this object's scale times its ancestors').
    glm::vec2 ScreenScale() const;
    bool Contains(glm::vec2 screenPoint) const;

private:
    // Maps layout pixels to screen pixels: p -> scale * p + offset.
    struct Mapping {
        glm::vec2 scale{1.f};
        glm::vec2 offset{0.f};
    };
    void Resolve(PixelRect& layout, Mapping& toScreen) const;
};

// Inclusive of the left and bottom edges, exclusive of the right and top, so that two rects that
// share an edge never both contain a point.
bool Contains(const PixelRect& rect, glm::vec2 point);

}  // namespace engine::ui
