#pragma once
// Moves the camera's object between authored poses: the play view at a level's start and a
// close-up of the head for the bonus phase. Each move takes 0.5 s and turns the shortest way.
#include <functional>

#include "engine/core/Component.h"
#include "game/world/CameraPreset.h"

namespace chowline {

class CameraController : public engine::Component {
public:
    using Callback = std::function<void()>;

    CameraController() = default;
    // The authored poses; the menu pose is kept but no move uses it.
    CameraController(const CameraPreset& menuState, const CameraPreset& stageState,
                     const CameraPreset& headState)
        : _menuState(menuState), _stageState(stageState), _headState(headState) {}

    // To the play pose; `complete` (if given) runs when the move has finished.
    void ToStage(Callback complete = {});
    // To the head close-up; `complete` (if given) runs when the move has finished.
    void CloseUp(Callback complete = {});
    // Does not move the camera: calls `complete` (if given) at once, before returning.
    void ToMenu(Callback complete = {});

    const CameraPreset& MenuState() const { return _menuState; }
    const CameraPreset& StageState() const { return _stageState; }
    const CameraPreset& HeadState() const { return _headState; }

private:
    void SetPosition(const CameraPreset& preset, Callback complete);

    CameraPreset _menuState;
    CameraPreset _stageState;
    CameraPreset _headState;
};

}  // namespace chowline
