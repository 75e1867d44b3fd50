#pragma once
// The head's weight in the current level: accumulates eaten weight up to the level's target,
// reports every change, announces stage-ups and the reaching of the target, and applies the poison
// penalty (back to the last multiple of the stage size).
#include <functional>
#include <memory>

#include "game/settings/LevelSettings.h"

namespace chowline {

class HeadProgress {
public:
    using ProgressCallback = std::function<void(float percent, int value)>;
    using StageCallback = std::function<void(int stage)>;
    using CompleteCallback = std::function<void(int targetWeight)>;

    // Without a settings array the level's target is 100 and it has 5 stages.
    explicit HeadProgress(std::shared_ptr<const LevelSettingsArray> settings = nullptr);

    // Writing only stores the index: no callback fires, weight and stage stay.
    int CurrentLevel() const { return _currentLevel; }
    void SetCurrentLevel(int level) { _currentLevel = level; }

    // Read from the current level's record at every use.
    int TargetWeight() const;
    int ProgressStages() const;

    int Weight() const { return _currentWeight; }
    // Clamps to 0..TargetWeight and reports, in this order: progress, a stage-up (only below the
    // target and above every stage announced before), completion (at the target).
    void SetWeight(int value);

    // Each setter replaces the stored callback and returns this object for chaining.
    HeadProgress& OnProgress(ProgressCallback callback);
    HeadProgress& OnCompleteProgress(CompleteCallback callback);
    HeadProgress& OnCompleteStage(StageCallback callback);

    // The sum saturates at the ends of the 32-bit range (a target near the top of it cannot
    // overflow); the weight update then clamps it to 0..TargetWeight.
    void Eat(int itemWeight);
    // The poison penalty: drops the weight to the largest multiple of the stage size not above it.
    void ResetToNextStage();
    // Weight back to 0 silently; the highest announced stage is kept.
    void Reset() { _currentWeight = 0; }

private:
    const LevelSettings& Current() const;

    int _currentLevel = 0;
    int _currentWeight = 0;
    int _currentStage = 0;  // the highest stage announced so far, in any level
    std::shared_ptr<const LevelSettingsArray> _settings;
    ProgressCallback _onProgress;
    StageCallback _onStageUp;
    CompleteCallback _onComplete;
};

}  // namespace chowline
