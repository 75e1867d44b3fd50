/*
 * Turns the head's ProgressChanged events into short tweened effects by comparing each new weight
 * with the one held in _last. Construct has to run first, since it stores the head, settings and
 * levels and makes the subscription. From then on OnProgress drives the rest: a change gives a
 * popup, a gain also a punch, and a gain that crosses a stage mark short of the target a flash
 * and, with sound on, a cue. Update refreshes _last from the started head, so a silent weight
 * change shows nothing.
 */
#include "game/juice/BiteJuice.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/head/HeadView.h"
#include "game/settings/GameSettings.h"
#include "game/world/MouthCollider.h"

namespace chowline {

namespace {

namespace tw = engine::tween;
namespace ui = engine::ui;

constexpr float PopupTime = 0.8f;
constexpr float PunchScale = 1.12f;
constexpr float FlashAlpha = 0.45f;

}  // namespace

void BiteJuice::Construct(HeadView& head, GameSettings& settings, const LevelSettingsArray& levels) {
    _head = head;
    _settings = &settings;
    _levels = &levels;
    // The progress model keeps a copy of these handlers for the head's life: they check that the
    // panel is still there.
    engine::Ref<BiteJuice> self(this);
    head.ProgressChanged.Subscribe([self](float, int value) {
        if (BiteJuice* juice = self.Get()) juice->OnProgress(value);
    });
}

void BiteJuice::Update() {
    if (HeadView* head = _head.Get(); head && head->Started()) _last = head->Weight();
}

// _last is overwritten before the early returns, so two bites within one frame are each measured
// against the weight just before them. An event that leaves the weight unchanged stops here, and a
// loss gets its popup and nothing more.
void BiteJuice::OnProgress(int value) {
    const int change = value - _last;
    const int before = _last;
    _last = value;
    if (change == 0) return;
    Popup(change);
    if (change <= 0) return;
    Punch();
    HeadView* head = _head.Get();
    if (!head || !_levels || head->CurrentLevel() < 0 ||
        head->CurrentLevel() >= static_cast<int>(_levels->size()))
        return;
    const LevelSettings& level = (*_levels)[static_cast<size_t>(head->CurrentLevel())];
    // With a target of 100 and 4 stages the size is 25: going from 20 to 30 moves the quotient
    // below from 0 to 1 and flashes, while 30 to 40 stays at 1 and does not. A level without
    // stages gives 0, which the next test rejects before it divides.
    const int stageSize = level.ProgressStages() > 0 ? level.TargetWeight() / level.ProgressStages() : 0;
    // A new mark on the way; reaching the target starts the bonus phase instead.
    if (stageSize > 0 && value < level.TargetWeight() && value / stageSize > before / stageSize) OnStage();
}

void BiteJuice::OnStage() {
    Flash();
    if (_settings && _settings->IsSoundOn())
        engine::Engine::Get().platform().PlaySound(engine::SoundId::StageUp);
}

void BiteJuice::Popup(int change) {
    ui::RectTransform* area = popupArea.Get();
    HeadView* head = _head.Get();
    engine::Camera* camera = engine::Camera::main();
    if (!area || !head || !camera || !head->collider()) return;
    // The mouth's place on the screen, in the area's layout pixels.
    const glm::vec3 mouth = head->collider()->transform().position();
    const glm::vec3 screen = camera->WorldToScreenPoint(mouth + glm::vec3(0.f, 0.5f, 0.f));
    const engine::PixelRect rect = area->ScreenRect();
    const glm::vec2 scale = area->ScreenScale();
    const glm::vec2 at{(screen.x - rect.x) / scale.x, (screen.y - rect.y) / scale.y};

    engine::GameObject& go = gameObject().scene().CreateObject("WeightPopup", &area->transform());
    go.AddComponent<ui::RectTransform>().Place({0.f, 0.f}, {fontSize * 5.f, fontSize * 1.4f}, at);
    auto& label = go.AddComponent<ui::Label>(fmt::format("{:+} kg", change));
    label.fontSize = fontSize;
    label.color = change > 0 ? gainColor : lossColor;
    label.outlineColor = outlineColor;
    label.outlineWidth = outlineWidth;
    engine::Transform& t = go.transform();
    const engine::Ref<engine::GameObject> popup(&go);
    // The fade starts at 0.36 s and lasts 0.44 s, so it ends together with the 0.8 s rise, and
    // only then is the label's object destroyed.
    tw::Sequence::Create()
        .Append(tw::LocalMoveY(t, rise, PopupTime).SetEase(tw::Ease::OutQuad))
        .Insert(PopupTime * 0.45f, tw::FloatTo(
                                       label, [&label] { return label.alpha(); },
                                       [&label](float a) { label.SetAlpha(a); }, 0.f, PopupTime * 0.55f))
        .OnComplete([popup] {
            if (engine::GameObject* g = popup.Get()) g->scene().Destroy(*g);
        });
}

void BiteJuice::Punch() {
    engine::Transform* t = bar.Get();
    if (!t) return;
    // A gain during a running punch starts over from scale 1, so quick bites do not stack their
    // stretch. The peak is 1.12 wide and 1.4 high.
    _punch.Kill();
    t->SetLocalScale(glm::vec3(1.f));
    _punch = tw::Sequence::Create()
                 .Append(tw::ScaleTo(*t, glm::vec3(PunchScale, PunchScale * 1.25f, 1.f), 0.07f))
                 .Append(tw::ScaleTo(*t, glm::vec3(1.f), 0.16f).SetEase(tw::Ease::OutCubic));
}

void BiteJuice::Flash() {
    ui::Image* image = flash.Get();
    if (!image) return;
    _flash.Kill();
    // Over the whole screen, whatever column the panel stands in.
    if (auto* rect = image->gameObject().GetComponent<ui::RectTransform>()) {
        rect->Stretch();
        if (auto* parent = image->transform().parent()
                               ? image->transform().parent()->gameObject().GetComponent<ui::RectTransform>()
                               : nullptr) {
            const engine::PixelRect r = parent->ScreenRect();
            const glm::vec2 scale = parent->ScreenScale();
            const glm::vec2 size = engine::Engine::Get().platform().ScreenSize();
            // The offsets push the image past its parent to the screen's edges, in layout pixels:
            // a parent at x 200, 800 wide, on a 1200 pixel screen at scale 2 gives -100 on the
            // left and 100 on the right.
            rect->offsetMin = {-r.x / scale.x, -r.y / scale.y};
            rect->offsetMax = {(size.x - r.x - r.width) / scale.x, (size.y - r.y - r.height) / scale.y};
        }
    }
    image->SetEnabled(true);
    image->SetAlpha(FlashAlpha);
    const engine::Ref<ui::Image> target(image);
    _flash =
        tw::FloatTo(
            *image, [image] { return image->alpha(); }, [image](float a) { image->SetAlpha(a); }, 0.f, 0.4f)
            .OnComplete([target] {
                if (ui::Image* i = target.Get()) i->SetEnabled(false);
            });
}

}  // namespace chowline
