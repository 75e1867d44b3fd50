#pragma once
// Turns the platform pointer into button clicks, once per frame in its Update. A press picks the
// topmost interactable button under the pointer (the last one in hierarchy order among active
// objects, which is the one drawn on top); the release clicks it if the pointer is still inside it
// and it can still be pressed. A press and release within one frame clicks as well.
#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine::ui {

class EventSystem : public Component {
public:
    void Update() override;
    void OnDisable() override;

    // The button a press at `point` (pixels, origin bottom left) would reach, or null.
    static Button* ButtonAt(const Scene& scene, glm::vec2 point);
    // The button held down since the last press, or null.
    Button* pressedButton() const { return _pressed.Get(); }

private:
    void Release();
    Ref<Button> _pressed;
    // The buttons of the active objects in hierarchy order, found again when the scene's structure
    // has changed since.
    std::vector<Button*> _buttons;
    std::uint64_t _buttonsVersion = 0;
};

}  // namespace engine::ui
