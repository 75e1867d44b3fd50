#pragma once
// The play panel's answer to every change of weight: a "+N kg" (or "-N kg" when poison knocks the
// weight back) that rises from the mouth and fades, a short punch of the weight bar on a gain, and
// a flash of the whole screen with a rising cue when the weight reaches a new stage of the bar (a
// multiple of the level's stage size, the mark poison knocks the weight back to). Presentation
// only: it listens to the head's events and changes nothing the rules read.
//
// Composition: injected with the head before the head starts (the head hands its progress model the
// handlers its events hold at that moment).
#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "engine/tween/Tween.h"
#include "game/head/HeadView.h"
#include "game/settings/GameSettings.h"
#include "game/settings/LevelSettings.h"

namespace engine {
class Transform;
namespace ui {
class Image;
class RectTransform;
}  // namespace ui
}  // namespace engine

namespace chowline {

class BiteJuice : public engine::Component, public engine::di::Injectable {
public:
    CHOWLINE_INJECT(engine::di::Injectable, &BiteJuice::Construct)
    void Construct(HeadView& head, GameSettings& settings, const LevelSettingsArray& levels);

    // --- authored ---
    // The weight bar, punched on every gain.
    engine::Ref<engine::Transform> bar;
    // Drawn over the whole screen at a stage-up, transparent otherwise.
    engine::Ref<engine::ui::Image> flash;
    // The rect the "+N kg" labels are placed in (it must cover the play area).
    engine::Ref<engine::ui::RectTransform> popupArea;
    glm::vec4 gainColor{1.f}, lossColor{1.f};
    float fontSize = 48.f;  // pixels
    float rise = 140.f;     // pixels the label rises while it fades
    // The labels' outline, as on all text over the world (no outline while the width is 0).
    glm::vec4 outlineColor{0.f, 0.f, 0.f, 1.f};
    float outlineWidth = 0.f;  // pixels

    // The last weight heard; a silent reset between levels is picked up here.
    void Update() override;

private:
    void OnProgress(int value);
    void OnStage();
    void Popup(int change);
    void Punch();
    void Flash();

    engine::Ref<HeadView> _head;
    GameSettings* _settings = nullptr;            // injected; outlives the panel
    const LevelSettingsArray* _levels = nullptr;  // injected; outlives the panel
    int _last = 0;
    engine::tween::Tween _punch, _flash;
};

}  // namespace chowline
