/*
 * Keeps the eaten weight between 0 and the level's target and reports changes through three
 * optional callbacks. Eat and ResetToNextStage both go through SetWeight, which stores the new
 * weight first and then reports progress, stage-up and completion in that order. Without settings,
 * fixed defaults stand in for the level's values.
 */
#include "game/head/HeadProgress.h"

#include <algorithm>
#include <limits>

namespace chowline {

namespace {
constexpr int DefaultTargetWeight = 100;
constexpr int DefaultProgressStages = 5;
}  // namespace

HeadProgress::HeadProgress(std::shared_ptr<const LevelSettingsArray> settings)
    : _settings(std::move(settings)) {}

// `at` rather than `[]`: a level index outside the array is a caller's fault that must fail loudly.
const LevelSettings& HeadProgress::Current() const {
    return _settings->at(static_cast<size_t>(_currentLevel));
}

int HeadProgress::TargetWeight() const {
    return _settings ? Current().TargetWeight() : DefaultTargetWeight;
}

int HeadProgress::ProgressStages() const {
    return _settings ? Current().ProgressStages() : DefaultProgressStages;
}

void HeadProgress::SetWeight(int value) {
    if (value == _currentWeight) return;
    const int target = TargetWeight();
    const int weight = std::clamp(value, 0, target);
    _currentWeight = weight;

    if (_onProgress) _onProgress(static_cast<float>(weight) / static_cast<float>(target), weight);

    // The stage divides by the number of stages, not by the stage size (5 kg steps for 100 / 5).
    const int stage = weight / ProgressStages();
    // With 100 / 5, weight 12 is stage 2. A jump over several stages reports only the highest, a
    // fall in weight leaves _currentStage as it was, and reaching the target reports completion
    // instead of a stage.
    if (stage > _currentStage && weight != target) {
        _currentStage = stage;
        if (_onStageUp) _onStageUp(stage);
    }

    if (weight == target && _onComplete) _onComplete(target);
}

HeadProgress& HeadProgress::OnProgress(ProgressCallback callback) {
    _onProgress = std::move(callback);
    return *this;
}

HeadProgress& HeadProgress::OnCompleteProgress(CompleteCallback callback) {
    _onComplete = std::move(callback);
    return *this;
}

HeadProgress& HeadProgress::OnCompleteStage(StageCallback callback) {
    _onStageUp = std::move(callback);
    return *this;
}

void HeadProgress::Eat(int itemWeight) {
    // Summed in long long so that a large item weight cannot overflow int before the clamp.
    const long long sum = static_cast<long long>(_currentWeight) + itemWeight;
    SetWeight(static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max())));
}

void HeadProgress::ResetToNextStage() {
    if (_currentWeight < 1) return;
    // Rounds down to a multiple of the stage size: with 100 / 5 the size is 20, so 47 becomes 40
    // and 15 becomes 0.
    const int stageSize = TargetWeight() / ProgressStages();
    SetWeight(stageSize * (_currentWeight / stageSize));
}

}  // namespace chowline
