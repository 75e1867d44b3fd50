#pragma once
// The root of a user-interface hierarchy. Its rect is the whole screen; RectTransforms without a
// parent RectTransform lay out against it.
#include "engine/core/Component.h"
#include "engine/platform/Platform.h"

namespace engine::ui {

class Canvas : public Component {
public:
    // The screen in pixels, origin bottom left, from the running engine's platform.
    static PixelRect ScreenRect();
    PixelRect Rect() const { return ScreenRect(); }
};

}  // namespace engine::ui
