/*
 * The group's alpha is the visible state: Show sets it to 1 and queues the hold and fade, Hide
 * sets it to 0, and IsShowing reads it back. The platform subscription lasts from enable to
 * disable.
 */
#include "game/ui/LinkNotice.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"

namespace chowline {

namespace tw = engine::tween;

void LinkNotice::OnEnable() {
    Hide();
    _platform = &engine::Engine::Get().platform();
    _token = _platform->LinkFailed.Subscribe(
        [self = engine::Ref<LinkNotice>(this)](const std::string&, const std::string&) {
            if (LinkNotice* notice = self.Get()) notice->Show();
        });
}

void LinkNotice::OnDisable() {
    if (_platform) _platform->LinkFailed.Unsubscribe(_token);
    _platform = nullptr;
    Hide();
}

void LinkNotice::Show() {
    engine::ui::CanvasGroup* group = _group.Get();
    if (!group || !gameObject().activeInHierarchy()) return;
    if (engine::ui::Label* label = _label.Get()) label->SetText(_text);
    // The old sequence goes first, or its fade would go on lowering the alpha of the message just
    // shown again.
    _sequence.Kill();
    group->SetAlpha(1.f);
    // With the default 3 s hold and 0.4 s fade, alpha reaches 0 about 3.4 s after the call.
    _sequence = tw::Sequence::Create().AppendInterval(_showTime).Append(tw::FloatTo(
        *group, [group] { return group->alpha(); }, [group](float a) { group->SetAlpha(a); }, 0.f, FadeTime));
}

bool LinkNotice::IsShowing() const {
    const engine::ui::CanvasGroup* group = _group.Get();
    return group && group->alpha() > 0.f;
}

void LinkNotice::Hide() {
    _sequence.Kill();
    if (engine::ui::CanvasGroup* group = _group.Get()) group->SetAlpha(0.f);
}

}  // namespace chowline
