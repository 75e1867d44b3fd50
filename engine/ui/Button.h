#pragma once
// A button: a click event, an interactable switch, the image it draws on and the sprites for its
// states. The EventSystem turns pointer presses into clicks; code may click it directly.
#include <glm/glm.hpp>
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/ClickEvent.h"

#include "engine/platform/Platform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {

// The sprites a button shows in its states; a null sprite keeps the target image's own.
struct SpriteState {
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr selectedSprite;
    SpritePtr disabledSprite;
};

// The shape a button takes presses over: its whole rect, or the disc (an ellipse in a rect that is
// not square) inscribed in it.
enum class HitShape { Rect, Circle };

class RectTransform;

class Button : public Component {
public:
    ClickEvent onClick;
    // Where presses land: the rect of `hitArea` (the plate or ring the button is drawn on), or the
    // button's own rect while it is null, in the given shape.
    Ref<RectTransform> hitArea;
    HitShape hitShape = HitShape::Rect;
    bool interactable = true;
    Ref<Image> targetGraphic;
    SpriteState spriteState;

    // Raises onClick as a press released inside would: authored listeners, then run-time ones.
    // Scripted clicks are not filtered; whether a pointer press reaches the button is decided by
    // the EventSystem (IsInteractable).
    void Click() { onClick.Invoke(); }

    // A press can reach it: interactable, the component enabled, its object active and not being
    // destroyed.
    bool IsInteractable() const { return interactable && isActiveAndEnabled(); }
    // The screen rect presses land in (pixels, origin bottom left); zero size without a rect.
    PixelRect HitRect() const;
    // A press at `screenPoint` lands on this button (whether it can be pressed or not).
    bool HitTest(glm::vec2 screenPoint) const;
    // Held down by the pointer, and the pointer is over it.
    bool pressed() const { return _pressed; }
    // What the target image shows now: the disabled sprite while not interactable, the pressed
    // sprite while pressed (each when set), otherwise the image's own sprite. Null without a target.
    SpritePtr DisplaySprite() const;

    void OnDisable() override { _pressed = false; }

private:
    friend class EventSystem;
    bool _pressed = false;
};

}  // namespace engine::ui
