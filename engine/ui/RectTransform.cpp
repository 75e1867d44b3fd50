/*
 * Resolves rectangles recursively: each call first asks the nearest layout ancestor for its
 * unscaled rect and its layout-to-screen mapping, then derives this object's own pair. The
 * recursion ends at a Canvas or where no ancestor has a RectTransform. Nothing is cached here, so
 * every query walks the chain again and sees the current anchors and transforms.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {
namespace {

// The RectTransform this one lays out against, or null for the screen.
const RectTransform* LayoutParent(const RectTransform& rt) {
    for (const GameObject* go = rt.gameObject().parent(); go; go = go->parent()) {
        // Tested before Canvas: an object with both is returned, and Resolve then answers with the
        // screen.
        if (auto* parent = go->GetComponent<RectTransform>()) return parent;
        if (go->GetComponent<Canvas>()) return nullptr;
    }
    return nullptr;
}

}  // namespace

void RectTransform::Stretch() {
    anchorMin = glm::vec2(0.f);
    anchorMax = glm::vec2(1.f);
    offsetMin = offsetMax = glm::vec2(0.f);
}

void RectTransform::Place(glm::vec2 anchor, glm::vec2 size, glm::vec2 position) {
    // Equal anchors make the size independent of the parent's. With size 100, pivot 0.5 and
    // position 10 the offsets are -40 and 60.
    anchorMin = anchorMax = anchor;
    offsetMin = position - size * pivot;
    offsetMax = position + size * (glm::vec2(1.f) - pivot);
}

void RectTransform::Resolve(PixelRect& layout, Mapping& toScreen) const {
    if (GetComponent<Canvas>()) {
        layout = Canvas::ScreenRect();
        toScreen = {};
        return;
    }
    PixelRect parent = Canvas::ScreenRect();
    Mapping parentToScreen;
    if (const RectTransform* p = LayoutParent(*this)) {
        PixelRect parentLayout;
        // Needed even with layoutOnScreen, which replaces the parent rect but keeps its mapping.
        p->Resolve(parentLayout, parentToScreen);
        if (!layoutOnScreen) parent = parentLayout;
    }

    glm::vec2 origin(parent.x, parent.y), size(parent.width, parent.height);
    glm::vec2 lo = origin + size * anchorMin + offsetMin;
    glm::vec2 hi = origin + size * anchorMax + offsetMax;
    layout = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};

    // This object's own move and scale about its pivot, then the ancestors' on top.
    glm::vec3 moved = transform().localPosition();
    glm::vec3 scaled = transform().localScale();
    glm::vec2 scale(scaled.x, scaled.y);
    glm::vec2 pivotPoint = lo + (hi - lo) * pivot;
    // The offset keeps the pivot in place while scaling: with pivot point 50, scale 2 and no move
    // it is -50, sending 0 to -50 and 100 to 150.
    Mapping own{scale, pivotPoint - pivotPoint * scale + glm::vec2(moved.x, moved.y)};
    // Own mapping first, then the parent's, so the parent's scale also applies to this object's
    // offset.
    toScreen = {parentToScreen.scale * own.scale, parentToScreen.scale * own.offset + parentToScreen.offset};
}

PixelRect RectTransform::LayoutRect() const {
    PixelRect layout;
    Mapping toScreen;
    Resolve(layout, toScreen);
    return layout;
}

PixelRect RectTransform::ScreenRect() const {
    PixelRect layout;
    Mapping toScreen;
    Resolve(layout, toScreen);
    glm::vec2 a = toScreen.scale * glm::vec2(layout.x, layout.y) + toScreen.offset;
    glm::vec2 b =
        toScreen.scale * glm::vec2(layout.x + layout.width, layout.y + layout.height) + toScreen.offset;
    glm::vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::ScreenScale() const {
    PixelRect layout;
    Mapping toScreen;
    Resolve(layout, toScreen);
    return toScreen.scale;
}

bool RectTransform::Contains(glm::vec2 screenPoint) const {
    return ui::Contains(ScreenRect(), screenPoint);
}

bool Contains(const PixelRect& rect, glm::vec2 point) {
    return point.x >= rect.x && point.x < rect.x + rect.width && point.y >= rect.y &&
           point.y < rect.y + rect.height;
}

}  // namespace engine::ui
