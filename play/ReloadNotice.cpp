#include "play/ReloadNotice.h"

#include "content/art/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScaledLayout.h"

namespace chowline::play {

namespace tw = engine::tween;
using content::UiKit;

namespace {
const glm::vec4 kErrorPlate{0.62f, 0.08f, 0.12f, 0.94f};
const glm::vec4 kReloadedPlate{0.1f, 0.42f, 0.2f, 0.9f};
}  // namespace

ReloadNotice& ReloadNotice::Build(engine::Scene& scene) {
    engine::GameObject& canvas = scene.CreateObject("ReloadNotice");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& notice = canvas.AddComponent<ReloadNotice>();
    // Laid out in the screens' design units, again whenever the screen changes.
    canvas.AddComponent<engine::ui::RectTransform>().Stretch();
    const UiKit kit(canvas.AddComponent<engine::ui::ScaledLayout>());
    // Under the level label, the weight bar with its figure and the pause button, over the sky: read at a
    // glance while playing, covering nothing the game is played with.
    engine::GameObject& box = kit.Box(canvas, "Notice", {0.5f, 1.f}, {520, 210}, {0, -345});
    notice._group = box.AddComponent<engine::ui::CanvasGroup>();
    notice._plate =
        kit.Picture(box, "Plate", UiKit::Round("ReloadPlate", glm::vec4(1.f)), {0.5f, 0.5f}, {520, 210});
    auto& label = kit.Text(box, "Text", "", 24, {0.5f, 0.5f}, {490, 196});
    label.overflow = engine::ui::TextOverflow::Wrap;
    notice._label = label;
    notice._group->SetAlpha(0.f);
    return notice;
}

void ReloadNotice::ShowError(const std::string& message) {
    Show(message, true);
}

void ReloadNotice::ShowReloaded() {
    Show(ReloadedText, false);
}

void ReloadNotice::Show(const std::string& text, bool error) {
    engine::ui::CanvasGroup* group = _group.Get();
    if (!group) return;
    _error = error;
    if (engine::ui::Label* label = _label.Get()) label->SetText(text);
    if (engine::ui::Image* plate = _plate.Get()) plate->color = error ? kErrorPlate : kReloadedPlate;
    _sequence.Kill();
    group->SetAlpha(1.f);
    if (error) return;  // an error stays until the content loads
    _sequence = tw::Sequence::Create()
                    .AppendInterval(ReloadedShowTime)
                    .Append(tw::FloatTo(
                        *group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); },
                        0.f, FadeTime));
}

std::string ReloadNotice::Shown() const {
    const engine::ui::CanvasGroup* group = _group.Get();
    const engine::ui::Label* label = _label.Get();
    if (!group || !label || group->alpha() <= 0.f) return {};
    return label->text();
}

}  // namespace chowline::play
