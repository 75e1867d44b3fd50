#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

bool IsOver(const Button& button, glm::vec2 point) {
    const auto* rect = button.GetComponent<RectTransform>();
    return rect && rect->Contains(point);
}

}  // namespace

Button* EventSystem::ButtonAt(const Scene& scene, glm::vec2 point) {
    Button* top = nullptr;
    for (const auto& root : scene.roots()) {
        root->Visit(false, [&](const GameObject& go) {
            for (const auto& c : go.components())
                if (auto* button = dynamic_cast<Button*>(c.get());
                    button && button->IsInteractable() && IsOver(*button, point))
                    top = button;
            return true;
        });
    }
    return top;
}

void EventSystem::Update() {
    const PointerState& pointer = Engine::Get().platform().Pointer();
    if (pointer.down) {
        Release();
        _pressed = ButtonAt(gameObject().scene(), pointer.position);
    }
    Button* button = _pressed.Get();
    if (!button) return;
    if (!button->IsInteractable()) {
        Release();
        return;
    }
    bool inside = IsOver(*button, pointer.position);
    if (!pointer.up) {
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
