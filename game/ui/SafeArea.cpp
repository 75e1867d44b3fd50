/*
 * The platform's safe area is polled and compared with the last one applied, and the panel's
 * anchors are rewritten on a change. Anchors are fractions of the screen, so pixel edges are
 * divided by the screen size.
 */
#include "game/ui/SafeArea.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/DeviceTypeChecker.h"

namespace chowline {

void SafeArea::Awake() {
    Panel = GetComponent<engine::ui::RectTransform>();
    Refresh();
}

void SafeArea::Update() {
    Refresh();
}

void SafeArea::Refresh() {
    const engine::PixelRect r = GetSafeArea();
    if (r != LastSafeArea) ApplySafeArea(r);
}

engine::PixelRect SafeArea::GetSafeArea() const {
    return engine::Engine::Get().platform().SafeArea();
}

void SafeArea::ApplySafeArea(engine::PixelRect r) {
    engine::ui::RectTransform* panel = Panel.Get();
    if (!panel)
        throw std::logic_error("SafeArea on '" + gameObject().name() + "' has no RectTransform panel");
    // Recorded after the panel check, so a throw keeps the old value and the next Refresh tries
    // again.
    LastSafeArea = r;
    const glm::ivec2 screen = engine::Engine::Get().platform().ScreenSize();
    const float width = static_cast<float>(screen.x);
    const float height = static_cast<float>(screen.y);

    glm::vec2 anchorMin, anchorMax;
    if (DeviceTypeChecker::isTablet()) {
        // Half the width left beside a column height * 9 / 19.5 wide.
        const float margin = (width + (height / -19.5f) * 9.f) * 0.5f;
        // On a 1536 x 2048 tablet the column is about 945 pixels wide, the margin about 295, and
        // the anchors run from 0.192 to 0.808.
        anchorMin.x = margin / width;
        anchorMax.x = (width - margin) / width;
    } else {
        anchorMin.x = r.x / width;
        anchorMax.x = (r.x + r.width) / width;
    }
    anchorMin.y = r.y / height;
    anchorMax.y = (r.y + r.height) / height;
    panel->anchorMin = anchorMin;
    panel->anchorMax = anchorMax;
}

}  // namespace chowline
