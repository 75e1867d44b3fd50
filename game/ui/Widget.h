#pragma once
// The base of a screen's display elements (progress, poison). Screens collect their widgets and
// find them by type (ScreenLayout::TryGetWidget).
#include "engine/core/Component.h"

namespace chowline {

class Widget : public engine::Component {
public:
    ~Widget() override = 0;  // abstract

    // Called by the owning screen each time it hides or closes. Destroys nothing; the base and
    // both widgets do nothing here.
    virtual void Destroy() {}
};

inline Widget::~Widget() = default;

}  // namespace chowline
