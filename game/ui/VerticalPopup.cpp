/*
 * Slides a popup's content by tweening the local y of its VerticalLayout child between 0 and one
 * screen height below. Showing and hiding mirror each other: run the hook, find the layout, put it
 * at its starting position, then start a tween whose end reports completion.
 */
#include "game/ui/VerticalPopup.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/ui/VerticalLayout.h"

namespace chowline {

namespace {
constexpr float SlideSeconds = 0.5f;

float ScreenHeight() {
    return static_cast<float>(engine::Engine::Get().platform().ScreenSize().y);
}

// Gives the tween a handler that can be called even when no callback was passed; invoking an empty
// std::function would throw std::bad_function_call.
std::function<void()> IfSet(std::function<void()> complete) {
    return [complete = std::move(complete)] {
        if (complete) complete();
    };
}
}  // namespace

VerticalPopup::~VerticalPopup() = default;

void VerticalPopup::DoShowPopup(std::function<void()> complete) {
    BeforeShowAnimation();
    engine::Transform& layout = _layout();
    layout.SetLocalPosition(glm::vec3(0.f, -ScreenHeight(), 0.f));
    engine::tween::LocalMoveY(layout, 0.f, SlideSeconds).OnComplete(IfSet(std::move(complete)));
}

void VerticalPopup::DoHidePopup(std::function<void()> complete) {
    BeforeHideAnimation();
    engine::Transform& layout = _layout();
    layout.SetLocalPosition(glm::vec3(0.f));
    engine::tween::LocalMoveY(layout, -ScreenHeight(), SlideSeconds).OnComplete(IfSet(std::move(complete)));
}

engine::Transform& VerticalPopup::_layout() const {
    auto* layout = gameObject().GetComponentInChildren<VerticalLayout>(true);
    if (!layout)
        throw std::logic_error("VerticalPopup on '" + gameObject().name() + "' has no VerticalLayout");
    return layout->transform();
}

}  // namespace chowline
