#pragma once
// Lays out the active children of its object in a line: a column from the top down or a row from
// the left, `spacing` pixels apart, the whole line centred in this object's rect. Each child keeps
// its own size and its offset across the line (a column's child may sit off the centre line); only
// its place along the line is written.
#include "engine/core/Component.h"

namespace engine::ui {

class LinearGroup : public Component {
public:
    enum class Axis { Vertical, Horizontal };
    Axis axis = Axis::Vertical;
    float spacing = 0.f;  // pixels between neighbours

    // Places the children now. The ScaledLayout above calls it whenever the scale changes.
    void Arrange();
    // The length of the line (pixels): the children's sizes along the axis and the spacing.
    float Length() const;
};

}  // namespace engine::ui
