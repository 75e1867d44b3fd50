#include "play/UiElements.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TurnUprightCard.h"

namespace chowline::play {
namespace {

void Collect(const engine::GameObject& go, bool inButton, std::vector<UiElement>& out) {
    // The "+N kg" popups rise over the world and fade by design: no element of the layout.
    if (!go.activeSelf() || go.name() == "WeightPopup" || engine::ui::CanvasGroup::EffectiveAlpha(go) <= 0.f)
        return;
    const auto* button = go.GetComponent<engine::ui::Button>();
    // The card's backdrop only blocks presses: it is the card, not an element on it.
    const bool blocker = button && go.name() == "Backdrop";
    if (button && button->IsInteractable() && !blocker)
        out.push_back({go.name(), UiElement::Kind::Button, button->HitRect()});
    const auto* label = go.GetComponent<engine::ui::Label>();
    const auto* box = go.GetComponent<engine::ui::RectTransform>();
    if (label && label->isActiveAndEnabled() && !label->text().empty() && box && !inButton)
        out.push_back({go.name(), UiElement::Kind::Text, box->ScreenRect()});
    for (const auto& child : go.children()) Collect(*child, inButton || (button && !blocker), out);
}

}  // namespace

std::vector<UiElement> UiElementsUnder(const engine::GameObject& top) {
    std::vector<UiElement> out;
    Collect(top, false, out);
    return out;
}

std::vector<UiElement> VisibleUiElements(const engine::Scene& scene) {
    const auto cards = scene.FindObjectsOfType<TurnUprightCard>();
    if (!cards.empty() && cards.front()->shown() && cards.front()->card)
        return UiElementsUnder(*cards.front()->card);
    if (const engine::GameObject* safe = scene.Find("SafeArea")) return UiElementsUnder(*safe);
    return {};
}

}  // namespace chowline::play
