/*
 * Hands the stored id to the platform; the origin's position plays no part.
 */
#include "engine/feedback/SoundFeedback.h"

#include "engine/core/Engine.h"

namespace engine {

void SoundFeedback::OnPlay(GameObject& /*origin*/) {
    Engine::Get().platform().PlaySound(_sound);
}

}  // namespace engine
