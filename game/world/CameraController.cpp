#include "game/world/CameraController.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace chowline {

namespace tw = engine::tween;

void CameraController::ToStage(Callback complete) {
    SetPosition(_stageState, std::move(complete));
}

void CameraController::CloseUp(Callback complete) {
    SetPosition(_headState, std::move(complete));
}

void CameraController::ToMenu(Callback complete) {
    // The end state switches to the main menu inside this call, so it must not wait.
    if (complete) complete();
}

void CameraController::SetPosition(const CameraPreset& preset, Callback complete) {
    tw::Sequence sequence = tw::Sequence::Create()
                                .Append(tw::Move(transform(), preset.Position, 0.5f))
                                .Join(tw::Rotate(transform(), preset.Rotation, 0.5f));
    if (complete) sequence.OnComplete(std::move(complete));
}

}  // namespace chowline
