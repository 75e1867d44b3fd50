#pragma once
// Grows its object with the distance from the main camera, so that a marker far down the belt
// stays about as big on the screen as it is at `nearDistance` (never smaller than authored, at most
// `maxScale` times), with a gentle pulse that draws the eye.
#include "engine/core/Component.h"

namespace chowline {

class KeepScreenSize : public engine::Component {
public:
    float nearDistance = 12.f;  // world units from the camera at which the authored size shows
    float maxScale = 3.f;
    float pulse = 0.1f;     // share of the size the pulse adds and takes
    float pulseRate = 7.f;  // radians per second

    void Update() override;

    // The scale at `distance` from the camera, before the pulse.
    static float ScaleAt(float distance, float nearDistance, float maxScale);
};

}  // namespace chowline
