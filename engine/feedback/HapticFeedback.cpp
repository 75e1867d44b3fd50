/*
 * Forwards a play to the platform's vibration; the origin has no influence.
 */
#include "engine/feedback/HapticFeedback.h"

#include "engine/core/Engine.h"

namespace engine {

void HapticFeedback::OnPlay(GameObject& /*origin*/) {
    Engine::Get().platform().Vibrate();
}

}  // namespace engine
