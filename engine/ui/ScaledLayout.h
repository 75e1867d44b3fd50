#pragma once
// Keeps a screen's layout in design units and scales it to the rect it lays out in. The screen is
// drawn for a design screen (by default 540 x 1170 units, a phone in portrait); one unit is as many pixels as
// fit both the height and the width of this object's rect (the safe area, or a tablet's column). Each
// element registers how it applies the unit (its offsets, a label's font size, a juice's distances);
// when the rect changes size (a rotation, a resize, a new safe area) every element is applied again
// and the linear groups below are arranged again.
#include <glm/glm.hpp>

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class ScaledLayout : public Component {
public:
    static constexpr glm::vec2 PortraitDesign{540.f, 1170.f};

    // Pixels per design unit for a rect of `size` pixels: the design screen fits inside it.
    static float UnitFor(glm::vec2 size, glm::vec2 design = PortraitDesign);

    // The screen the layout is drawn for, in design units (a card made for landscape sets its own).
    glm::vec2 designSize = PortraitDesign;

    // Pixels per design unit now (of this object's rect, 1 without a rect).
    float unit() const;

    // Registers `apply` for `owner`: called now and whenever the unit changes, while `owner` lives.
    // Entries apply in the order they were added.
    void Add(Component& owner, std::function<void(float unit)> apply);
    // The same with the component handed in: `apply(component, unit)`.
    template <class T, class F>
    void Scale(T& component, F apply) {
        // Add calls it only while the component lives.
        Add(component, [c = &component, apply](float u) { apply(*c, u); });
    }

    // Applies the unit of this object's rect when it differs from the one applied (or always with
    // `force`), then arranges every linear group of the subtree.
    void Refresh(bool force = false);

    void Awake() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    float Measure() const;
    struct Entry {
        Ref<Component> owner;
        std::function<void(float)> apply;
    };
    std::vector<Entry> _entries;
    float _unit = 1.f;
    bool _applied = false;
};

}  // namespace engine::ui
