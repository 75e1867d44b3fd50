#pragma once
// What players expect around the game on a desktop or phone: Esc does what the pause button does
// wherever that button is shown (during play, and while the play panel slides in or out) and, with
// the pause menu up, what its continue button does; Space taps in the bonus phase; the game pauses
// itself as the pause button would when it loses focus, goes to the background or is a phone turned
// sideways (the turn-upright card); button clicks
// make their sound and the music follows the music switch.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/app/AudioEvent.h"
#include "game/app/EventAction.h"

namespace chowline {
class GameState;
class TurnUprightCard;
}  // namespace chowline
namespace chowline::content {
class GameContent;
}

namespace chowline::play {

using content::GameContent;

class DesktopControls : public engine::Component {
public:
    ~DesktopControls() override;
    // Wires the sound and music reactions and the Space tap (a platform input filter).
    void Setup(GameContent& content);
    void Update() override;

private:
    GameState& Screen();

    GameContent* _content = nullptr;
    engine::Ref<GameState> _screen;
    engine::Ref<TurnUprightCard> _card;
    bool _sideways = false;
    EventAction<AudioEvent> _clickSound;
    engine::EventToken _musicToken = 0;
};

}  // namespace chowline::play
