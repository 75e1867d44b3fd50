#pragma once
// Eases: how a tween's fraction of time maps to its fraction of the way. Tweens default to OutQuad,
// sequences to Linear (a sequence's ease bends its whole timeline).
namespace engine::tween {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,  // 1 - (1 - t)^2, the default for tweens
    InOutQuad,
    InSine,  // 1 - cos(t * pi / 2)
    OutSine,
    InOutSine,
    InCubic,
    OutCubic,
    InOutCubic,
};

// Restart plays every loop from the start; Yoyo plays every other loop backwards.
enum class LoopType { Restart, Yoyo };

// The eased fraction for the time fraction `t` (clamped to 0..1); exactly 0 at 0 and 1 at 1.
float EaseValue(Ease ease, float t);

}  // namespace engine::tween
