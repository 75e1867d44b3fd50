#pragma once
// On a phone held sideways, a card over the whole screen asks to turn it upright. Sideways is a
// landscape screen whose short side is under about 500 CSS pixels (3.1 inches at a touch screen's
// 160 CSS pixels an inch) on a device that is no tablet: tablets play on in landscape. While the card
// shows, game time stands still and the card takes every press; the game's pause button reacts to
// it as to the page going to the background (DesktopControls).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace chowline {

class TurnUprightCard : public engine::Component {
public:
    static constexpr float MaxShortSideInches = 500.f / 160.f;

    // A sideways phone's screen of `size` pixels at `dpi` pixels an inch.
    static bool IsSideways(glm::ivec2 size, float dpi, bool tablet);

    // The card's object: shown while the phone is sideways, hidden otherwise.
    engine::Ref<engine::GameObject> card;

    // The card starts hidden; each update shows or hides it.
    void Update() override { Refresh(); }

    // Shows or hides the card for the platform's screen now.
    void Refresh();
    bool shown() const { return _shown; }

private:
    bool _shown = false;
};

}  // namespace chowline
