#pragma once
// The player's head: owns its progress model, its poison timer and its animation driver, plays its
// feedback bundles for good bites, poisoned bites and bonus-phase taps, and publishes weight,
// stage, completion and poison changes as events. Keeps the sound and haptic effects of its
// bundles in step with the player's switches.
//
// Composition: the installer binds LevelSettingsArray and GameSettings and registers this instance
// (it is found inactive); subscribers of ProgressChanged, CompleteProgress and CompleteStage
// subscribe before the head starts, because the progress model is given the handlers those events
// hold at that moment. Every operation other than the events needs the started head.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "game/head/HeadAnimation.h"
#include "game/head/HeadProgress.h"
#include "game/head/StreamTimer.h"
#include "game/settings/GameSettings.h"
#include "game/settings/LevelSettings.h"

namespace engine {
class Animator;
class FeedbackPlayer;
class HapticFeedback;
class MeshRenderer;
class SoundFeedback;
}  // namespace engine

namespace chowline {

class FoodItem;
class GameSettings;
class MouthCollider;
class PoisonedFood;

class HeadView : public engine::Component, public engine::di::Injectable {
public:
    CHOWLINE_INJECT(engine::di::Injectable, &HeadView::Construct)

    HeadView();

    // --- authored references ---
    // The mouth's trigger; the head itself does not use it.
    void SetCollider(engine::Ref<MouthCollider> collider) { _collider = collider; }
    engine::Ref<MouthCollider> collider() const { return _collider; }
    // Required before the head starts.
    void SetAnimator(engine::Ref<engine::Animator> animator) { _animator = animator; }
    // Shown when the bonus phase ends, hidden when the level ends.
    void SetLowerTeeth(engine::Ref<engine::MeshRenderer> lowerTeeth) { _lowerTeeth = lowerTeeth; }
    // A bundle may be left unset (it is then skipped); its sound and haptic effects are required.
    void SetGoodFeedback(engine::Ref<engine::FeedbackPlayer> player, engine::Ref<engine::SoundFeedback> sound,
                         engine::Ref<engine::HapticFeedback> haptics);
    void SetBadFeedback(engine::Ref<engine::FeedbackPlayer> player, engine::Ref<engine::SoundFeedback> sound,
                        engine::Ref<engine::HapticFeedback> haptics);
    // The tap bundle's haptics, if it has any, do not follow the vibration switch.
    void SetMultiplyFeedback(engine::Ref<engine::FeedbackPlayer> player,
                             engine::Ref<engine::SoundFeedback> sound);
    // The neck weight before the first bite; 0.8 by default.
    void SetGrowingNeckLayerMaxWeight(float weight) { _growingNeckLayerMaxWeight = weight; }

    // --- the game's calls ---
    // Writing stores the level in the head and its progress model and resets the animator's speed
    // to its base, undoing stage-up and bonus-phase speeds.
    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int level);
    int Weight() const;
    // Whether the head has started (its progress model and animation driver exist).
    bool Started() const { return _progress != nullptr; }
    // The stages of the current level's target (0 before the head has started).
    int ProgressStages() const { return _progress ? _progress->ProgressStages() : 0; }

    // A good bite: adds the item's weight unless poisoned; the good bundle, chewing and joy play
    // either way.
    void Eat(const FoodItem& item);
    // A poisoned bite: unless already poisoned, drops the weight to the last stage and starts the
    // poison countdown of the item's AffectTime; the bad bundle, chewing, frown and disgust play
    // either way. PoisonTick subscribers of this moment hear this countdown.
    void PoisonedBy(const PoisonedFood& item);
    // Once per frame during play: advances the poison countdown.
    void OnUpdate();
    void SpeedUpAnimation(int stage);
    // Weight back to 0 silently; the stage reached stays.
    void ResetProgress();

    // Bonus phase.
    // Moves the head's world x to 0 over 0.2 s, from this frame on.
    void ToCenter();
    void OnEnterMultiplierState();
    void DoMultiplierAnimation(float meter);
    void OnExitMultiplierState();
    // End of the level.
    void OnExitEndState();

    // Progress fraction and weight after every weight change.
    engine::Event<float, int> ProgressChanged;
    // The target was reached (again by every later write that ends there); carries the target.
    engine::Event<int> CompleteProgress;
    engine::Event<int> CompleteStage;
    // Every frame while poisoned: share of the poison time left and whole seconds left; once more
    // with negative values when it ends.
    engine::Event<float, int> PoisonTick;

    void Start() override;

private:
    void Construct(const LevelSettingsArray& levelsSettings, GameSettings& gameSettings);
    void SetSettings();
    void ToggleMusic(bool setting);
    void ToggleSound(bool setting);
    void ToggleVibr(bool setting);
    void OnPoisonEffectEnded() {}

    // The started head's parts and the required references, or std::logic_error naming what is
    // missing.
    HeadProgress& Progress() const;
    HeadAnimation& Animation() const;
    GameSettings& Settings() const;
    const LevelSettingsArray& LevelsSettings() const;

    engine::Ref<MouthCollider> _collider;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::MeshRenderer> _lowerTeeth;
    engine::Ref<engine::FeedbackPlayer> _goodFeedback;
    engine::Ref<engine::FeedbackPlayer> _badFeedback;
    engine::Ref<engine::FeedbackPlayer> _multiplyFeedback;
    engine::Ref<engine::SoundFeedback> _goodFeedbackSound;
    engine::Ref<engine::SoundFeedback> _badFeedbackSound;
    engine::Ref<engine::SoundFeedback> _multiplyFeedbackSound;
    engine::Ref<engine::HapticFeedback> _goodFeedbackHaptics;
    engine::Ref<engine::HapticFeedback> _badFeedbackHaptics;
    float _growingNeckLayerMaxWeight;
    GameSettings* _gameSettings = nullptr;  // injected; outlives the head
    StreamTimer _timer;
    std::unique_ptr<HeadProgress> _progress;
    std::unique_ptr<HeadAnimation> _headAnimation;
    // Injected; the array outlives the head, so this shares it without owning it.
    std::shared_ptr<const LevelSettingsArray> _levelsSettings;
    int _currentLevel = 0;
};

}  // namespace chowline
