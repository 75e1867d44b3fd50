/*
 * Follows one pointer press from down to up and clicks the button it began on. Update picks that
 * button as the pointer goes down, keeps its pressed flag in step with the pointer while held, and
 * drops the hold before clicking. Gathering walks the whole hierarchy, so Update keeps the list
 * between presses, while ButtonAt gathers afresh on each call.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

bool IsOver(const Button& button, glm::vec2 point) {
    return button.HitTest(point);
}

// The buttons of the active objects, in hierarchy order.
void GatherButtons(const Scene& scene, std::vector<Button*>& out) {
    out.clear();
    for (const auto& root : scene.roots()) {
        root->Visit(false, [&](const GameObject& go) {
            for (const auto& c : go.components())
                if (auto* button = dynamic_cast<Button*>(c.get())) out.push_back(button);
            return true;
        });
    }
}

// The last interactable one under `point`: the one drawn on top.
Button* TopmostAt(const std::vector<Button*>& buttons, glm::vec2 point) {
    // Later hits replace earlier ones, so the loop runs to the end; a button that is not
    // interactable lets the press through to one beneath it.
    Button* top = nullptr;
    for (Button* button : buttons)
        if (button->IsInteractable() && IsOver(*button, point)) top = button;
    return top;
}

}  // namespace

Button* EventSystem::ButtonAt(const Scene& scene, glm::vec2 point) {
    std::vector<Button*> buttons;
    GatherButtons(scene, buttons);
    return TopmostAt(buttons, point);
}

void EventSystem::Update() {
    const PointerState& pointer = Engine::Get().platform().Pointer();
    if (pointer.down) {
        Release();
        const Scene& scene = gameObject().scene();
        if (_buttonsVersion != scene.structureVersion()) {
            _buttonsVersion = scene.structureVersion();
            GatherButtons(scene, _buttons);
        }
        _pressed = TopmostAt(_buttons, pointer.position);
    }
    Button* button = _pressed.Get();
    if (!button) return;
    // Losing interactability ends the hold for good: enabling the button again before the pointer
    // goes up gives no click.
    if (!button->IsInteractable()) {
        Release();
        return;
    }
    bool inside = IsOver(*button, pointer.position);
    if (!pointer.up) {
        // Sliding off clears the flag but keeps the hold, so sliding back shows the button pressed
        // again.
        button->_pressed = inside;
        return;
    }
    Release();
    if (inside) button->Click();  // last: a listener may deactivate or destroy anything
}

void EventSystem::OnDisable() {
    Release();
}

void EventSystem::Release() {
    if (Button* button = _pressed.Get()) button->_pressed = false;
    _pressed = nullptr;
}

}  // namespace engine::ui
