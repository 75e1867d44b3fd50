/*
 * Turns game moments into animator calls: a state played on a layer, a layer weight, a playback
 * speed or the multiplier flag. Bites restart their states from the beginning, while bonus-phase
 * taps keep the playing time. Stage and tap speeds both derive from the base speed, so they
 * replace one another instead of adding up.
 */
#include "game/head/HeadAnimation.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animator.h"

namespace chowline {

namespace {

// The head controller's layers, by index.
constexpr int MouthLayer = 0;
constexpr int CheeksLayer = 1;
constexpr int DisgustLayer = 2;
constexpr int FaceLayer = 3;
constexpr int EndStateLayer = 4;
constexpr int GrowingNeckLayer = 5;

constexpr const char* ClosingMouth = "ClosingMouth";
constexpr const char* Chewing = "Chewing";
constexpr const char* StuffingCheeks = "StuffingCheeks";
constexpr const char* Disgust = "Disgust";
constexpr const char* Frown = "Frown";
constexpr const char* Joy = "Joy";
constexpr const char* HappyFace = "HappyFace";
constexpr const char* IsMultiplierState = "IsMultiplierState";

// The neck never takes more than this, whatever maximum the head was given.
constexpr float GrowingNeckClamp = 0.8f;

constexpr float FromStart = 0.f;
constexpr float KeepTime = engine::Animator::KeepTime;

}  // namespace

// Construct this while the animator runs at its normal speed: whatever speed it has now becomes
// the base for all later ones.
HeadAnimation::HeadAnimation(engine::Animator& animator, float growingNeckLayerMaxWeight)
    : _animator(animator),
      _animatorBaseSpeed(animator.speed()),
      _growingNeckLayerWeight(growingNeckLayerMaxWeight) {}

engine::Animator& HeadAnimation::LiveAnimator() const {
    engine::Animator* animator = _animator.Get();
    if (!animator) throw std::logic_error("HeadAnimation: the head's animator has been destroyed");
    return *animator;
}

void HeadAnimation::StartChewingAnimation(int weight, int targetWeight) {
    engine::Animator& animator = LiveAnimator();
    animator.Play(ClosingMouth, MouthLayer, FromStart);
    animator.Play(StuffingCheeks, CheeksLayer, FromStart);
    // The casts come before the division, as integer division would give 0 for a partial weight.
    // With a target of 100, weight 30 sets the neck to 0.3 and weight 90 is cut from 0.9 to 0.8.
    _growingNeckLayerWeight =
        std::clamp(static_cast<float>(weight) / static_cast<float>(targetWeight), 0.f, GrowingNeckClamp);
    animator.SetLayerWeight(GrowingNeckLayer, _growingNeckLayerWeight);
}

void HeadAnimation::StartPleasureAnimation() {
    LiveAnimator().Play(Joy, FaceLayer, FromStart);
}

void HeadAnimation::StartPoisoningAnimation() {
    engine::Animator& animator = LiveAnimator();
    animator.Play(Frown, FaceLayer, FromStart);
    animator.Play(Disgust, DisgustLayer, FromStart);
}

void HeadAnimation::OnCompleteStage(int stage) {
    const float base = _animatorBaseSpeed;
    // Stage 3 runs at 1.3 times the base speed.
    LiveAnimator().SetSpeed(base + base * static_cast<float>(stage) / 10.f);
}

void HeadAnimation::DoChewingMultiplierAnimation(float meter) {
    engine::Animator& animator = LiveAnimator();
    const float base = _animatorBaseSpeed;
    // A meter of 2.5 gives 1.5 times the base speed.
    animator.SetSpeed(base + base * meter / 5.f);
    animator.Play(Chewing, MouthLayer, KeepTime);
    animator.Play(StuffingCheeks, CheeksLayer, KeepTime);
    animator.Play(Joy, FaceLayer, KeepTime);
}

void HeadAnimation::ToggleMultiplierStateWeight() {
    engine::Animator& animator = LiveAnimator();
    // Drops any speed-up left by earlier stages.
    animator.SetSpeed(_animatorBaseSpeed);
    animator.SetBool(IsMultiplierState, true);
}

void HeadAnimation::StartHappyAnimation() {
    LiveAnimator().Play(HappyFace, EndStateLayer, KeepTime);
}

// The layer's current weight serves as the switch, so no separate flag is kept. Starting from
// weight 0, the first call shows the end layer and the second hides it; hiding leaves
// IsMultiplierState untouched.
void HeadAnimation::ToggleEndStateWeight() {
    engine::Animator& animator = LiveAnimator();
    if (animator.GetLayerWeight(EndStateLayer) != 0.f) {
        animator.SetLayerWeight(EndStateLayer, 0.f);
        return;
    }
    animator.SetBool(IsMultiplierState, false);
    animator.SetLayerWeight(EndStateLayer, 1.f);
}

}  // namespace chowline
