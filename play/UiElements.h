#pragma once
// What a player sees of the interface on top: the card asking to turn the phone upright while it
// shows, otherwise the screens under the safe-area column. Each button by the rect its presses land
// in, each text outside a button by its box; hidden and faded-out ones left out. Pixels, origin
// bottom left. The browser's page tests and the window tests read the same list.
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace chowline::play {

struct UiElement {
    enum class Kind { Button, Text };
    std::string name;
    Kind kind = Kind::Text;
    engine::PixelRect rect;
};

// The elements under `top` (the object itself included).
std::vector<UiElement> UiElementsUnder(const engine::GameObject& top);
// The elements of the interface on top in `scene`: the upright card's while it shows, else the
// safe-area column's; empty when the scene has neither.
std::vector<UiElement> VisibleUiElements(const engine::Scene& scene);

}  // namespace chowline::play
