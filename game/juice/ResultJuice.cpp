/*
 * Runs the result panel's count-up as a three-phase state machine advanced by Update. OnEnable
 * arms it, an enabled medal image starts the count, and the end of the count leads to Finish,
 * which pops the medal and has Burst throw the sparks. The medal's enabled flag is the only cue
 * for starting, so Construct must have supplied the result before that.
 */
#include "game/juice/ResultJuice.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/PortableMath.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "game/app/GameResult.h"
#include "game/settings/GameSettings.h"

namespace chowline {

namespace {

namespace tw = engine::tween;
namespace ui = engine::ui;

constexpr int SparkCount = 16;
constexpr float BurstTime = 0.5f;
constexpr float TickGap = 0.05f;  // seconds between count ticks at most

}  // namespace

void ResultJuice::Construct(GameResult& result, GameSettings& settings) {
    _result = &result;
    _settings = &settings;
}

std::string ResultJuice::ResultText(int kg) {
    return fmt::format("YOU GAINED {0} KG", kg);
}

int ResultJuice::CountAt(int score, float elapsed, float duration) {
    // Negated so that a NaN time also yields the score; the second test keeps a zero or negative
    // duration out of the division.
    if (!(elapsed < duration) || duration <= 0.f) return score;
    const float t = std::clamp(elapsed / duration, 0.f, 1.f);
    // Quadratic ease-out: halfway through, t = 0.5 gives 1 - 0.25 = 0.75, so a score of 100 shows
    // 75.
    const float eased = 1.f - (1.f - t) * (1.f - t);
    // Truncates towards zero: the count reaches the score only when it ends.
    return static_cast<int>(static_cast<double>(score) * eased);
}

void ResultJuice::OnEnable() {
    _phase = Phase::Waiting;
    _shown = -1;
}

// Returns the first enabled picture in array order, skipping empty references; a null result holds
// Update in Waiting.
ui::Image* ResultJuice::ShownMedal() const {
    for (const auto& medal : medals)
        if (ui::Image* image = medal.Get(); image && image->enabled()) return image;
    return nullptr;
}

void ResultJuice::Play(engine::SoundId sound) const {
    if (_settings && _settings->IsSoundOn()) engine::Engine::Get().platform().PlaySound(sound);
}

void ResultJuice::Update() {
    ui::Label* label = resultField.Get();
    if (!label || !_result) return;
    ui::Image* medal = ShownMedal();
    const float now = engine::Time::time();
    switch (_phase) {
        case Phase::Waiting:
            // The result state has not shown its result yet: nothing to read.
            if (!medal) {
                label->SetAlpha(0.f);
                return;
            }
            _phase = Phase::Counting;
            // Copied once, so the count keeps its target even if the result changes while it runs.
            _score = _result->Score;
            _start = now;
            _lastTick = -1.f;
            _shown = -1;
            label->SetAlpha(1.f);
            // Scaled to nothing rather than disabled, since ShownMedal must still find it when the
            // count ends.
            medal->transform().SetLocalScale(glm::vec3(0.f));
            [[fallthrough]];
        case Phase::Counting: {
            const int shown = CountAt(_score, now - _start, countTime);
            label->SetText(ResultText(shown));
            // _shown moves on even when the gap mutes a step, so muted steps are dropped, not
            // played late.
            if (shown != _shown && now - _lastTick >= TickGap) {
                Play(engine::SoundId::CountTick);
                _lastTick = now;
            }
            _shown = shown;
            // A score of 0 matches from the first frame, so the time is checked as well; the medal
            // then still waits out countTime.
            if (shown == _score && !(now - _start < countTime)) {
                _phase = Phase::Done;
                if (medal) Finish(*medal);
            }
            return;
        }
        case Phase::Done:
            return;
    }
}

void ResultJuice::Finish(ui::Image& medal) {
    Play(engine::SoundId::Medal);
    engine::Transform& t = medal.transform();
    t.SetLocalScale(glm::vec3(0.f));
    tw::Sequence::Create()
        .Append(tw::ScaleTo(t, glm::vec3(1.2f), 0.16f))
        .Append(tw::ScaleTo(t, glm::vec3(1.f), 0.12f).SetEase(tw::Ease::InOutQuad));
    Burst(medal);
}

void ResultJuice::Burst(const ui::Image& medal) {
    const auto* rect = medal.gameObject().GetComponent<ui::RectTransform>();
    engine::Transform* parent = medal.transform().parent();
    if (!rect || !parent) return;
    // The medal's centre in its parent's layout, as placed at an anchor point.
    const glm::vec2 centre = 0.5f * (rect->offsetMin + rect->offsetMax);
    for (int i = 0; i < SparkCount; ++i) {
        // Sparks are siblings of the medal, not its children, so its scaling up from 0 does not
        // affect their size.
        engine::GameObject& go = gameObject().scene().CreateObject("Spark", parent);
        auto& spark = go.AddComponent<ui::RectTransform>();
        spark.anchorMin = rect->anchorMin;
        spark.anchorMax = rect->anchorMax;
        spark.offsetMin = centre - glm::vec2(0.5f * sparkSize);
        spark.offsetMax = centre + glm::vec2(0.5f * sparkSize);
        auto& image = go.AddComponent<ui::Image>();
        image.sprite = ui::MakeSprite("Spark", sparkColor, ui::SpriteShape::Circle);
        // Sixteen directions 22.5 degrees apart, starting at 11.25; with the default radius the
        // sparks alternate between a reach of 190 and 133.
        const float angle = 6.2831853f * (static_cast<float>(i) + 0.5f) / static_cast<float>(SparkCount);
        const float reach = burstRadius * (i % 2 == 0 ? 1.f : 0.7f);
        engine::Transform& t = go.transform();
        // The completion callback keeps a Ref instead of a plain reference, so it can check for
        // the spark before destroying it.
        const engine::Ref<engine::GameObject> handle(&go);
        tw::Sequence::Create()
            .Append(tw::LocalMoveX(t, reach * engine::portable::Cos(angle), BurstTime)
                        .SetEase(tw::Ease::OutCubic))
            .Join(tw::LocalMoveY(t, reach * engine::portable::Sin(angle), BurstTime)
                      .SetEase(tw::Ease::OutCubic))
            .Join(tw::ScaleTo(t, glm::vec3(0.3f), BurstTime))
            .Join(tw::FloatTo(
                image, [&image] { return image.alpha(); }, [&image](float a) { image.SetAlpha(a); }, 0.f,
                BurstTime))
            .OnComplete([handle] {
                if (engine::GameObject* g = handle.Get()) g->scene().Destroy(*g);
            });
    }
}

}  // namespace chowline
