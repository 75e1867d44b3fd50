#pragma once
// The result panel's show: once the result is up, its number counts up from 0 to the score with a
// tick per step, then a small burst of sparks goes off around the medal as it pops in, with a bell.
// The text keeps its form, "YOU GAINED {0} KG", and ends on the exact score; until the count
// starts (while the panel slides in) it is hidden. Presentation only: the result state sets the
// text and picture as before; this follows it.
#include <array>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/di/Container.h"
#include "engine/platform/Platform.h"
#include "game/app/GameResult.h"
#include "game/settings/GameSettings.h"

namespace engine::ui {
class Image;
class Label;
}  // namespace engine::ui

namespace chowline {

class ResultJuice : public engine::Component, public engine::di::Injectable {
public:
    CHOWLINE_INJECT(engine::di::Injectable, &ResultJuice::Construct)
    void Construct(GameResult& result, GameSettings& settings);

    // --- authored ---
    engine::Ref<engine::ui::Label> resultField;
    // The result state's pictures; the one it shows is the medal that pops in.
    std::array<engine::Ref<engine::ui::Image>, 3> medals;
    float countTime = 0.9f;     // seconds from 0 to the score
    float sparkSize = 22.f;     // pixels
    float burstRadius = 190.f;  // pixels the sparks fly out from the medal's centre
    glm::vec4 sparkColor{1.f, 0.85f, 0.25f, 1.f};

    // "YOU GAINED {0} KG" for `kg`.
    static std::string ResultText(int kg);
    // The number shown `elapsed` seconds into a count to `score` lasting `duration`: eases out,
    // never passes the score and is exactly the score from `duration` on.
    static int CountAt(int score, float elapsed, float duration);

    void OnEnable() override;
    void Update() override;

private:
    enum class Phase { Waiting, Counting, Done };
    engine::ui::Image* ShownMedal() const;
    void Finish(engine::ui::Image& medal);
    void Burst(const engine::ui::Image& medal);
    void Play(engine::SoundId sound) const;

    GameResult* _result = nullptr;      // injected; outlives the panel
    GameSettings* _settings = nullptr;  // injected; outlives the panel
    Phase _phase = Phase::Waiting;
    float _start = 0.f;
    int _score = 0, _shown = -1;
    float _lastTick = -1.f;
};

}  // namespace chowline
