/*
 * Measures the screen's short side in inches on each update and switches the card only when the
 * answer changes.
 */
#include "game/ui/TurnUprightCard.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/DeviceTypeChecker.h"

namespace chowline {

bool TurnUprightCard::IsSideways(glm::ivec2 size, float dpi, bool tablet) {
    if (tablet || size.x <= size.y || dpi <= 0.f) return false;
    // 1080 pixels at 400 dpi are 2.7 inches, under the 3.125 limit, so sideways.
    return static_cast<float>(std::min(size.x, size.y)) / dpi < MaxShortSideInches;
}

void TurnUprightCard::Refresh() {
    engine::Engine& engine = engine::Engine::Get();
    const engine::Platform& platform = engine.platform();
    const bool sideways = IsSideways(platform.ScreenSize(), platform.Dpi(), DeviceTypeChecker::isTablet());
    // `_shown` starts false, so the card is not touched until the first sideways reading.
    if (sideways == _shown) return;
    _shown = sideways;
    if (engine::GameObject* go = card.Get()) go->SetActive(sideways);
}

}  // namespace chowline
