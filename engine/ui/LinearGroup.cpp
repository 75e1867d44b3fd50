/*
 * Places an object's active children end to end along one axis. Arrange takes the total from
 * Length, resizes its own rect about its centre, then walks a cursor from one end, writing each
 * child's anchors and offsets on that axis. Both methods read a child's size as the difference of
 * its offsets, so that size must be set beforehand.
 */
#include "engine/ui/LinearGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

std::vector<RectTransform*> LineChildren(const GameObject& go) {
    std::vector<RectTransform*> out;
    for (const auto& child : go.children()) {
        if (!child->activeSelf()) continue;
        if (auto* rect = child->GetComponent<RectTransform>()) out.push_back(rect);
    }
    return out;
}

}  // namespace

float LinearGroup::Length() const {
    const int along = axis == Axis::Vertical ? 1 : 0;
    float length = 0.f;
    int count = 0;
    for (const RectTransform* rect : LineChildren(gameObject())) {
        length += rect->offsetMax[along] - rect->offsetMin[along];
        ++count;
    }
    // There is one gap fewer than children; an empty line is 0, not minus one spacing.
    return count > 0 ? length + spacing * static_cast<float>(count - 1) : 0.f;
}

void LinearGroup::Arrange() {
    const bool vertical = axis == Axis::Vertical;
    const int along = vertical ? 1 : 0;
    // A column runs from its top edge down, a row from its left edge right, centred either way.
    const float length = Length();
    if (auto* own = GetComponent<RectTransform>(); own && own->anchorMin[along] == own->anchorMax[along]) {
        const float centre = (own->offsetMin[along] + own->offsetMax[along]) * 0.5f;
        own->offsetMin[along] = centre - length * 0.5f;
        own->offsetMax[along] = centre + length * 0.5f;
    }
    // A column of children 100 and 50 high with spacing 10 has length 160: the cursor starts at
    // 80, the first child spans -20 to 80 and the second -80 to -30.
    float cursor = vertical ? length * 0.5f : -length * 0.5f;
    for (RectTransform* rect : LineChildren(gameObject())) {
        const float size = rect->offsetMax[along] - rect->offsetMin[along];
        rect->anchorMin[along] = rect->anchorMax[along] = 0.5f;
        const float lo = vertical ? cursor - size : cursor;
        rect->offsetMin[along] = lo;
        rect->offsetMax[along] = lo + size;
        cursor += vertical ? -(size + spacing) : size + spacing;
    }
}

}  // namespace engine::ui
