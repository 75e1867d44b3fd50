#pragma once
// Drives the head's animator from game moments: a bite, a poisoned bite, a stage-up, a bonus-phase
// tap, the start and end of the bonus phase. The controller must provide the layers, states and
// parameter named in HeadAnimation.cpp; their content is authored. Speeds are always computed from
// the animator's speed at construction, never accumulated.
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace chowline {

class HeadAnimation {
public:
    // Reads the animator's current speed as the base. `growingNeckLayerMaxWeight` is only the neck
    // weight before the first bite; bites clamp the neck weight to 0.8 whatever it is.
    HeadAnimation(engine::Animator& animator, float growingNeckLayerMaxWeight);

    float AnimatorBaseSpeed() const { return _animatorBaseSpeed; }

    // Every bite, good or poisoned, after it changed the weight: restarts the mouth and cheeks and
    // weights the growing neck by weight / targetWeight (at most 0.8).
    void StartChewingAnimation(int weight, int targetWeight);
    // A good bite: joy.
    void StartPleasureAnimation();
    // A poisoned bite: frown and disgust.
    void StartPoisoningAnimation();
    // A stage-up: speed = base * (1 + stage / 10).
    void OnCompleteStage(int stage);
    // A bonus-phase tap: speed = base * (1 + meter / 5); keeps the chewing states playing.
    void DoChewingMultiplierAnimation(float meter);
    // The bonus phase begins: base speed, "IsMultiplierState" on.
    void ToggleMultiplierStateWeight();
    // The bonus phase has ended: the happy face on the end layer.
    void StartHappyAnimation();
    // Switches the end layer off if it has any weight; otherwise clears "IsMultiplierState" and
    // switches it on.
    void ToggleEndStateWeight();

private:
    // The animator, or std::logic_error once it has been destroyed.
    engine::Animator& LiveAnimator() const;

    engine::Ref<engine::Animator> _animator;
    float _animatorBaseSpeed;
    float _growingNeckLayerWeight;
};

}  // namespace chowline
