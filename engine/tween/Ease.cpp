#include "engine/tween/Ease.h"

#include <numbers>

#include "engine/core/PortableMath.h"

namespace engine::tween {

// Powers as products and the portable sine and cosine: eased moves (the food's flights, the
// camera) come out the same on every backend.
float EaseValue(Ease ease, float t) {
    if (!(t > 0.f)) return 0.f;  // also catches NaN
    if (t >= 1.f) return 1.f;
    constexpr float pi = std::numbers::pi_v<float>;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.f - (1.f - t) * (1.f - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2.f * t * t : 1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f) / 2.f;
        case Ease::InSine:
            return 1.f - portable::Cos(t * pi / 2.f);
        case Ease::OutSine:
            return portable::Sin(t * pi / 2.f);
        case Ease::InOutSine:
            return -(portable::Cos(pi * t) - 1.f) / 2.f;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.f - (1.f - t) * (1.f - t) * (1.f - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4.f * t * t * t
                            : 1.f - (-2.f * t + 2.f) * (-2.f * t + 2.f) * (-2.f * t + 2.f) / 2.f;
    }
    return t;
}

}  // namespace engine::tween
