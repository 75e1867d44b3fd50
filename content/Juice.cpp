/*
 * Adds the effects for bites, the poison hint and the result to panels that are already built. It
 * creates the objects the effects need and hands them to components, which play them later. Sizes
 * that depend on the screen are set in kit.Scaled callbacks from the unit `u`.
 */
#include "content/Juice.h"

#include "engine/ui/CanvasGroup.h"
#include "game/juice/BiteJuice.h"
#include "game/juice/PoisonHint.h"
#include "game/juice/ResultJuice.h"

namespace chowline::content {

namespace ui = engine::ui;
using engine::GameObject;

void AddPlayJuice(GameObject& panel, const UiKit& kit, const ContentData& data, GameObject& bar,
                  GameObject& startupHint) {
    auto& juice = panel.AddComponent<BiteJuice>();
    juice.bar = bar.transform();
    juice.popupArea = panel.GetComponent<ui::RectTransform>();
    juice.gainColor = {1.f, 0.88f, 0.3f, 1.f};
    juice.lossColor = {0.86f, 0.62f, 1.f, 1.f};
    juice.outlineColor = palette::Ink;
    // The font size is set first because the outline width is worked out from it. With u = 0.5 the
    // font is 27 and the rise 85.
    kit.Scaled(juice, [](BiteJuice& j, float u) {
        j.fontSize = 54.f * u;
        j.rise = 170.f * u;
        j.outlineWidth = UiKit::OutlineWidth(j.fontSize, u);
    });
    // A light wash over the whole screen, the HUD included, that fades at once.
    GameObject& flash = kit.Panel(panel, "StageFlash");
    auto& image = flash.AddComponent<ui::Image>();
    // Starts fully transparent and switched off, so nothing shows until BiteJuice uses it.
    image.color = {1.f, 0.95f, 0.7f, 0.f};
    image.SetEnabled(false);
    juice.flash = image;

    // The poison hint: a dark plate with a struck-out icon, where the start-up hint stands.
    GameObject& box = kit.Box(panel, "PoisonHint", {0.5f, 0.f}, {500, 150}, {0, 100});
    box.AddComponent<ui::Image>().sprite = UiKit::Round("PoisonHintPlate", palette::Shade);
    kit.Picture(box, "Icon", UiKit::Icon("close", palette::Poison), {0.f, 0.5f}, {90, 90}, {70, 0});
    kit.Text(box, "Text", data.scene.poisonHint, 30, {0.5f, 0.5f}, {400, 130}, {50, 0},
             {0.9f, 0.75f, 1.f, 1.f});
    auto& group = box.AddComponent<ui::CanvasGroup>();
    box.SetActive(false);
    // Sits on the panel and not on the box, which has just been made inactive and could not run a
    // component of its own to show itself.
    auto& hint = panel.AddComponent<PoisonHint>();
    hint.hint = group;
    hint.waitWhileActive = startupHint;
}

void AddResultJuice(GameObject& panel, const UiKit& kit, ui::Label& result,
                    const std::array<engine::Ref<ui::Image>, 3>& medals) {
    auto& juice = panel.AddComponent<ResultJuice>();
    juice.resultField = result;
    juice.medals = medals;
    kit.Scaled(juice, [](ResultJuice& j, float u) {
        j.sparkSize = 30.f * u;
        j.burstRadius = 190.f * u;
    });
}

}  // namespace chowline::content
