#include "game/head/HeadView.h"

#include <stdexcept>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/feedback/FeedbackPlayer.h"
#include "engine/feedback/HapticFeedback.h"
#include "engine/feedback/SoundFeedback.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/settings/GameSettings.h"
#include "game/world/FoodItem.h"
#include "game/world/PoisonedFood.h"

namespace chowline {

namespace {

// An authored reference the head cannot do without, or a clear error naming the head and the field.
template <class T>
T& Required(const engine::Ref<T>& ref, const HeadView& head, const char* field) {
    // The field name is passed as a plain string, so it must be kept in step by hand when a member
    // is renamed.
    T* target = ref.Get();
    if (!target)
        throw std::logic_error("HeadView on '" + head.gameObject().name() + "': " + field +
                               " is not set or has been destroyed");
    return *target;
}

// For optional bundles, in contrast to Required: a player that was destroyed is skipped just like
// one that was not set.
void PlayIfSet(const engine::Ref<engine::FeedbackPlayer>& feedback) {
    if (engine::FeedbackPlayer* player = feedback.Get()) player->PlayFeedbacks();
}

}  // namespace

HeadView::HeadView() : _growingNeckLayerMaxWeight(0.8f) {
    // No event is ever empty: raising one with no subscriber is always safe.
    ProgressChanged.Subscribe([](float, int) {});
    CompleteProgress.Subscribe([](int) {});
    CompleteStage.Subscribe([](int) {});
    PoisonTick.Subscribe([](float, int) {});
}

// Keeps only addresses, so both objects must outlive the head. The array pointer is built with an
// empty owner: it has no reference count and deletes nothing, yet it compares as non-null, which
// the check in LevelsSettings() relies on.
void HeadView::Construct(const LevelSettingsArray& levelsSettings, GameSettings& gameSettings) {
    // Non-owning: the container keeps the array for longer than the head lives.
    _levelsSettings = std::shared_ptr<const LevelSettingsArray>(std::shared_ptr<void>(), &levelsSettings);
    _gameSettings = &gameSettings;
}

void HeadView::SetGoodFeedback(engine::Ref<engine::FeedbackPlayer> player,
                               engine::Ref<engine::SoundFeedback> sound,
                               engine::Ref<engine::HapticFeedback> haptics) {
    _goodFeedback = player;
    _goodFeedbackSound = sound;
    _goodFeedbackHaptics = haptics;
}

void HeadView::SetBadFeedback(engine::Ref<engine::FeedbackPlayer> player,
                              engine::Ref<engine::SoundFeedback> sound,
                              engine::Ref<engine::HapticFeedback> haptics) {
    _badFeedback = player;
    _badFeedbackSound = sound;
    _badFeedbackHaptics = haptics;
}

void HeadView::SetMultiplyFeedback(engine::Ref<engine::FeedbackPlayer> player,
                                   engine::Ref<engine::SoundFeedback> sound) {
    _multiplyFeedback = player;
    _multiplyFeedbackSound = sound;
}

void HeadView::Start() {
    // The progress model calls the handlers subscribed by now, and only those.
    _progress = std::make_unique<HeadProgress>(_levelsSettings);
    _progress->OnProgress(ProgressChanged.Snapshot())
        .OnCompleteProgress(CompleteProgress.Snapshot())
        .OnCompleteStage(CompleteStage.Snapshot());
    // The neck weight is handed over here, so it has to be set before the head starts to shape the
    // driver.
    _headAnimation =
        std::make_unique<HeadAnimation>(Required(_animator, *this, "_animator"), _growingNeckLayerMaxWeight);
    const GameSettings& settings = Settings();
    // Subscribing alone would leave the effects in their authored state until the first toggle, so
    // the current switches are applied once before SetSettings listens for changes.
    ToggleMusic(settings.IsMusicOn());
    ToggleSound(settings.IsSoundOn());
    ToggleVibr(settings.IsVibrOn());
    SetSettings();
}

void HeadView::SetSettings() {
    // The settings outlive the head; a handler left behind by a destroyed head does nothing.
    GameSettings& settings = Settings();
    engine::Ref<HeadView> self(this);
    settings.OnMusicToggled.Subscribe([self](bool on) {
        if (HeadView* head = self.Get()) head->ToggleMusic(on);
    });
    settings.OnSoundToggled.Subscribe([self](bool on) {
        if (HeadView* head = self.Get()) head->ToggleSound(on);
    });
    settings.OnVibrToggled.Subscribe([self](bool on) {
        if (HeadView* head = self.Get()) head->ToggleVibr(on);
    });
}

// The head plays no music.
void HeadView::ToggleMusic(bool /*setting*/) {}

// The settings store has the new value before it raises its event, so the switches re-read it.
void HeadView::ToggleSound(bool /*setting*/) {
    const bool on = Settings().IsSoundOn();
    Required(_goodFeedbackSound, *this, "_goodFeedbackSound").Active = on;
    Required(_badFeedbackSound, *this, "_badFeedbackSound").Active = on;
    Required(_multiplyFeedbackSound, *this, "_multiplyFeedbackSound").Active = on;
}

void HeadView::ToggleVibr(bool /*setting*/) {
    const bool on = Settings().IsVibrOn();
    Required(_goodFeedbackHaptics, *this, "_goodFeedbackHaptics").Active = on;
    Required(_badFeedbackHaptics, *this, "_badFeedbackHaptics").Active = on;
}

// The level is held twice: the model uses its copy for target and stages, the head uses its own to
// look up the target passed to the chewing animation. Both must change together, or the animation
// would compare the weight with another level's target.
void HeadView::SetCurrentLevel(int level) {
    _currentLevel = level;
    Progress().SetCurrentLevel(level);
    Required(_animator, *this, "_animator").SetSpeed(Animation().AnimatorBaseSpeed());
}

// Throws before the head has started, so code that polls the weight checks Started() first.
int HeadView::Weight() const {
    return Progress().Weight();
}

void HeadView::Eat(const FoodItem& item) {
    HeadProgress& progress = Progress();
    // While poisoned the timer refuses the action: good food adds nothing. The progress adds with
    // saturation, so a target near the top of the 32-bit range is reached rather than wrapped past.
    _timer.TryExecute([&] { progress.Eat(item.Weight()); });
    PlayIfSet(_goodFeedback);
    HeadAnimation& animation = Animation();
    animation.StartChewingAnimation(progress.Weight(),
                                    LevelsSettings().at(static_cast<size_t>(_currentLevel)).TargetWeight());
    animation.StartPleasureAnimation();
}

// The penalty lands on a stage mark. With a target of 100 and 5 stages the stage size is 20, so a
// weight of 57 falls to 40, while a weight of exactly 40 stays.
void HeadView::PoisonedBy(const PoisonedFood& item) {
    HeadProgress& progress = Progress();
    // A poisoned bite during a running poison neither lowers the weight again nor restarts the
    // countdown.
    _timer.TryExecute([&] {
        progress.ResetToNextStage();
        // The callbacks go in before Start because the timer calls its tick handler without
        // checking that one is set. Capturing this is fine for the completion callback, since the
        // timer is a member and ends with the head.
        _timer.OnComplete([this] { OnPoisonEffectEnded(); }).OnTick(PoisonTick.Snapshot());
        _timer.Start(item.AffectTime());
    });
    PlayIfSet(_badFeedback);
    HeadAnimation& animation = Animation();
    animation.StartChewingAnimation(progress.Weight(),
                                    LevelsSettings().at(static_cast<size_t>(_currentLevel)).TargetWeight());
    animation.StartPoisoningAnimation();
}

// The countdown ends at a fixed game time, so skipping this call does not extend it, but the gate
// stays shut until an update notices the end. A 3 second poison begun at 10 ends at 13; an update
// at 13.02 opens the gate and sends a last tick of about -4.67 and -14.
void HeadView::OnUpdate() {
    _timer.Update();
}

// Nothing in this class connects this to CompleteStage; a caller has to pass the stage on.
void HeadView::SpeedUpAnimation(int stage) {
    Animation().OnCompleteStage(stage);
}

void HeadView::ResetProgress() {
    Progress().Reset();
}

void HeadView::ToCenter() {
    namespace tw = engine::tween;
    // The sequence is not kept, so this class cannot stop the move once it has begun.
    tw::Sequence::Create().Append(tw::MoveX(transform(), 0.f, 0.2f));
}

void HeadView::OnEnterMultiplierState() {
    Animation().ToggleMultiplierStateWeight();
}

void HeadView::DoMultiplierAnimation(float meter) {
    Animation().DoChewingMultiplierAnimation(meter);
    PlayIfSet(_multiplyFeedback);
}

// Counterpart of OnExitEndState, which calls the same end-state toggle again and hides the teeth
// shown here, so the two calls belong together in this order.
void HeadView::OnExitMultiplierState() {
    HeadAnimation& animation = Animation();
    animation.ToggleEndStateWeight();
    animation.StartHappyAnimation();
    Required(_lowerTeeth, *this, "_lowerTeeth").SetEnabled(true);
}

void HeadView::OnExitEndState() {
    Animation().ToggleEndStateWeight();
    Progress().Reset();
    Required(_lowerTeeth, *this, "_lowerTeeth").SetEnabled(false);
}

// Const so that Weight() can use it; the constness of a unique_ptr does not extend to the object
// it points to, so callers still get a model they can change.
HeadProgress& HeadView::Progress() const {
    if (!_progress) throw std::logic_error("HeadView on '" + gameObject().name() + "' has not started yet");
    return *_progress;
}

HeadAnimation& HeadView::Animation() const {
    if (!_headAnimation)
        throw std::logic_error("HeadView on '" + gameObject().name() + "' has not started yet");
    return *_headAnimation;
}

GameSettings& HeadView::Settings() const {
    if (!_gameSettings)
        throw std::logic_error("HeadView on '" + gameObject().name() + "': no GameSettings were injected");
    return *_gameSettings;
}

// Start hands the pointer to the model without this check, because the model accepts null and uses
// defaults. Missing level settings therefore surface here, at the first bite.
const LevelSettingsArray& HeadView::LevelsSettings() const {
    if (!_levelsSettings)
        throw std::logic_error("HeadView on '" + gameObject().name() + "': no level settings were injected");
    return *_levelsSettings;
}

}  // namespace chowline
