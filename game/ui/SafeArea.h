#pragma once
// Keeps one user-interface panel inside the screen's safe area (clear of notches and rounded
// corners); on a tablet the panel becomes a centred column of phone proportions (9 : 19.5).
// The panel is this object's RectTransform, so add that first.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"

namespace chowline {

class SafeArea : public engine::Component {
public:
    // Takes this object's RectTransform as Panel, then Refresh().
    void Awake() override;
    // Refresh() every frame.
    void Update() override;

    // Applies the safe area when it differs from the last one applied; otherwise writes nothing.
    void Refresh();
    // The platform's safe area: pixels, origin bottom left.
    engine::PixelRect GetSafeArea() const;
    // Records `r` and sets Panel's anchors from it (x from the tablet column on tablets); the
    // offsets stay. std::logic_error when there is no Panel.
    void ApplySafeArea(engine::PixelRect r);

    engine::Ref<engine::ui::RectTransform> Panel;
    engine::PixelRect LastSafeArea{0.f, 0.f, 0.f, 0.f};
};

}  // namespace chowline
