/*
 * Tells a tablet by two measures together, the ratio of the screen's sides and its diagonal in
 * inches.
 */
#include "game/services/DeviceTypeChecker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace chowline {

float DeviceTypeChecker::DeviceDiagonalSizeInInches() {
    const auto& platform = engine::Engine::Get().platform();
    const glm::ivec2 size = platform.ScreenSize();
    const float dpi = platform.Dpi();
    const float width = static_cast<float>(size.x) / dpi;
    const float height = static_cast<float>(size.y) / dpi;
    // For example, 1536 by 2048 pixels at 264 dpi is about 5.8 by 7.8 inches, a diagonal of about
    // 9.7.
    return std::sqrt(width * width + height * height);
}

bool DeviceTypeChecker::isTablet() {
    const glm::ivec2 size = engine::Engine::Get().platform().ScreenSize();
    const int shortSide = std::min(size.x, size.y);
    const float diagonal = DeviceDiagonalSizeInInches();
    // A zero-sized screen has no aspect (and would divide by zero): not a tablet.
    if (shortSide <= 0) return false;
    // The fraction is dropped: 1920 by 1080 gives 1 and leaves the answer to the diagonal, while
    // 2400 by 1080 gives 2 and is refused.
    const int aspect = std::max(size.x, size.y) / shortSide;
    return aspect < 2 && diagonal > 6.5f;
}

}  // namespace chowline
