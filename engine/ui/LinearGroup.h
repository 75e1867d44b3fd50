#pragma once
// Lays out the active children of its object in a line: a column from the top down or a row from
// the left, `spacing` pixels apart, the whole line centred in this object's rect. Each child keeps
// its own size and its offset across the line (a column's child may sit off the centre line); only
// its place along the line is written. The group's own rect then takes the line's length along its
// axis (about the same centre), so that a group inside another group makes room for what it holds:
// one more child is one more entry, nothing else to resize.
#include "engine/core/Component.h"

namespace engine::ui {

class LinearGroup : public Component {
public:
    enum class Axis { Vertical, Horizontal };
    Axis axis = Axis::Vertical;
    float spacing = 0.f;  // pixels between neighbours

    // Places the children now and fits this rect to them (when it is anchored at a point along the
    // axis). The ScaledLayout above calls it, inner groups first, whenever the scale changes.
    void Arrange();
    // The length of the line (pixels): the children's sizes along the axis and the spacing.
    float Length() const;
};

}  // namespace engine::ui
