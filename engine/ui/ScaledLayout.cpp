#include "engine/ui/ScaledLayout.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/LinearGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float ScaledLayout::UnitFor(glm::vec2 size, glm::vec2 design) {
    return std::max(0.f, std::min(size.x / design.x, size.y / design.y));
}

float ScaledLayout::Measure() const {
    if (const auto* rect = GetComponent<RectTransform>()) {
        const PixelRect r = rect->LayoutRect();
        return UnitFor({r.width, r.height}, designSize);
    }
    return _unit;
}

float ScaledLayout::unit() const {
    return _applied ? _unit : Measure();
}

void ScaledLayout::Add(Component& owner, std::function<void(float unit)> apply) {
    if (!_applied) {
        _unit = Measure();
        _applied = true;
    }
    apply(_unit);
    _entries.push_back({Ref<Component>(owner), std::move(apply)});
}

void ScaledLayout::Refresh(bool force) {
    const float unit = Measure();
    if (!force && _applied && unit == _unit) return;
    _unit = unit;
    _applied = true;
    std::erase_if(_entries, [](const Entry& e) { return !e.owner; });
    for (const Entry& e : _entries) e.apply(_unit);
    // Groups arrange after every size is set, inner ones first: a column reads the heights of its
    // children, which a row among them has fitted to what it holds.
    auto groups = gameObject().GetComponentsInChildren<LinearGroup>(true);
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) (*it)->Arrange();
}

}  // namespace engine::ui
