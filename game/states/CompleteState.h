#pragma once
// The result of a level: shows "YOU GAINED {0} KG" with a picture chosen by the score for
// `_displayTime` seconds, then requests the end state (unless the state was left or entered again
// meanwhile). The picture is shown exactly while the state is current.
#include <array>

#include "engine/core/Ref.h"
#include "game/app/GameResult.h"
#include "game/states/GameLoopState.h"
#include "game/world/Game.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace chowline {

class CompleteState : public GameLoopState {
public:
    // The result pictures for a low (below 50), a middle (50 to 99) and a high (100 on) score.
    using Images = std::array<engine::Ref<engine::ui::Image>, 3>;

    CompleteState();

    CHOWLINE_INJECT(GameLoopState, &CompleteState::Construct)
    void Construct(GameResult& result, Game& game);

    // --- authored ---
    void SetResultField(engine::Ref<engine::ui::Label> field) { _resultField = field; }
    // Seconds the result is shown; 5 by default. std::invalid_argument for a negative or not finite
    // value.
    void SetDisplayTime(float seconds);
    float DisplayTime() const { return _displayTime; }
    void SetImages(const Images& images) { _images = images; }

    // The index in `_images` of the picture for `score`.
    static int PictureFor(int score);

protected:
    // Enables the picture, writes the result line, and after `_displayTime` requests EndState.
    // std::logic_error naming the field when the label or the chosen picture is not set.
    void OnEnterState() override;
    // Disables all three pictures.
    void OnExitState() override;

private:
    engine::Ref<engine::ui::Label> _resultField;
    float _displayTime;
    Images _images;
    GameResult* _result = nullptr;  // injected; shared for the life of the scene
    Game* _game = nullptr;          // injected; not used beyond injection
};

}  // namespace chowline
