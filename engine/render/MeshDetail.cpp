#include "engine/render/MeshDetail.h"

#include <cmath>
#include <numbers>

namespace engine {

int DetailLevel(float radiusPixels, float tolerancePixels) {
    constexpr int Last = static_cast<int>(DetailSegments.size()) - 1;
    if (!(radiusPixels > 0.f)) return 0;  // nothing to see (or not a number): the least detail
    if (!std::isfinite(radiusPixels)) return Last;
    for (int level = 0; level < Last; ++level) {
        float sides = static_cast<float>(DetailSegments[static_cast<size_t>(level)]);
        if (radiusPixels * (1.f - std::cos(std::numbers::pi_v<float> / sides)) <= tolerancePixels)
            return level;
    }
    return Last;
}

}  // namespace engine
