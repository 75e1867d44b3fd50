/*
 * Construct gathers the buttons and widgets once, and hiding and closing then work on those lists.
 * Popups reach the ordinary hooks through a tween: ShowPopup ends in OnShow, ClosePopup in
 * CloseScreen. A child's Closed event leads back to its parent's OnChildClosed, which keeps the
 * child and token lists in step whether the child or the parent began the close.
 */
#include "game/ui/ScreenLayout.h"

#include <glm/glm.hpp>

#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/di/TypeName.h"
#include "engine/tween/Tweens.h"
#include "game/app/AppExtensions.h"

namespace chowline {

namespace {
void NoOp(ScreenLayout&) {}

// Calling an empty std::function throws, so the callback is wrapped in one that can be called
// either way.
std::function<void()> IfSet(std::function<void()> complete) {
    return [complete = std::move(complete)] {
        if (complete) complete();
    };
}
}  // namespace

ScreenLayout::ScreenLayout() {
    Closed.Subscribe(&NoOp);
}

ScreenLayout::~ScreenLayout() = default;

void ScreenLayout::Construct(ScreenFactory& screenFactory) {
    _screenFactory = &screenFactory;
    // Cleared first, so a second Construct does not list the same buttons twice.
    _buttons.clear();
    for (GameButton* button : gameObject().GetComponentsInChildren<GameButton>(true))
        _buttons.emplace_back(button);
    _widgets.clear();
    for (Widget* widget : gameObject().GetComponentsInChildren<Widget>(true)) _widgets.emplace_back(widget);
    gameObject().SetName(ClassName());
}

std::string ScreenLayout::ClassName() const {
    const std::string full = engine::di::TypeName(typeid(*this));
    // Drop the namespaces, but not "::" inside template arguments.
    const size_t end = full.find('<');
    // Searches backwards from the first '<': "a::Box<b::C>" gives "Box<b::C>". A name without "::"
    // is returned whole.
    const size_t cut = full.rfind("::", end == std::string::npos ? std::string::npos : end);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

void ScreenLayout::Show() {
    AppExtensions::Enable(*this);
    OnShow();
}

void ScreenLayout::Hide() {
    // Because listeners go on hide, a screen that adds them in OnShow does not collect duplicates
    // when shown again.
    RemoveAllListeners();
    AppExtensions::Disable(*this);
    OnHide();
}

void ScreenLayout::ShowPopup() {
    AppExtensions::Enable(*this);
    // The screen may be destroyed before the tween ends; the handle is then null and OnShow is
    // skipped.
    DoShowPopup([self = engine::Ref<ScreenLayout>(this)] {
        if (ScreenLayout* screen = self.Get()) screen->OnShow();
    });
}

void ScreenLayout::ClosePopup() {
    DoHidePopup([self = engine::Ref<ScreenLayout>(this)] {
        if (ScreenLayout* screen = self.Get()) screen->CloseScreen();
    });
}

void ScreenLayout::CloseScreen() {
    CloseAllChildren();
    RemoveAllListeners();
    AppExtensions::Disable(*this);
    OnHide();
    // Raised while the object still exists, so the parent's handler can match it by address and
    // unsubscribe from it.
    Closed.Invoke(*this);
    OnCloseScreen();
    gameObject().scene().Destroy(gameObject());
}

void ScreenLayout::CloseAllChildren() {
    // From the end: each child's Closed takes it out of the list as it closes.
    size_t i = _childs.size();
    while (i > 0) {
        --i;
        // Closing one child may close siblings too. With three children, if closing index 2 also
        // removes index 1, one is left: i drops to 1, is reset to the size 1, and the next pass
        // closes index 0.
        if (i >= _childs.size()) {
            i = _childs.size();
            continue;
        }
        ScreenLayout* child = _childs[i].Get();
        if (child) {
            child->CloseScreen();
        } else {  // destroyed without being closed: nothing to close, nothing to unsubscribe
            _childs.erase(_childs.begin() + static_cast<std::ptrdiff_t>(i));
            _childTokens.erase(_childTokens.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void ScreenLayout::OnChildClosed(ScreenLayout& screen) {
    for (size_t i = 0; i < _childs.size(); ++i) {
        if (_childs[i].Get() != &screen) continue;
        // Runs inside the child's own Closed.Invoke, so the handler is removed while the event is
        // being raised. The token at index i belongs to the child at i, so both lists must be
        // erased together.
        screen.Closed.Unsubscribe(_childTokens[i]);
        _childs.erase(_childs.begin() + static_cast<std::ptrdiff_t>(i));
        _childTokens.erase(_childTokens.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

void ScreenLayout::RemoveAllListeners() {
    for (const auto& button : _buttons)
        if (GameButton* b = button.Get()) b->RemoveAllListeners();
    for (const auto& widget : _widgets)
        if (Widget* w = widget.Get()) w->Destroy();
}

// `complete` is taken by value, so the coroutine keeps its own copy across the wait.
engine::Routine ScreenLayout::Await(std::function<void()> complete) {
    co_await engine::WaitForSeconds{0.25f};
    if (complete) complete();
}

void ScreenLayout::DoShowPopup(std::function<void()> complete) {
    transform().SetLocalScale(glm::vec3(0.1f));
    engine::tween::ScaleTo(transform(), glm::vec3(1.f), 0.1f).OnComplete(IfSet(std::move(complete)));
}

void ScreenLayout::DoHidePopup(std::function<void()> complete) {
    transform().SetLocalScale(glm::vec3(1.f));
    engine::tween::ScaleTo(transform(), glm::vec3(0.1f), 0.1f).OnComplete(IfSet(std::move(complete)));
}

ScreenFactory& ScreenLayout::Factory() const {
    if (!_screenFactory)
        throw std::logic_error("ScreenLayout on '" + gameObject().name() +
                               "' has no screen factory: it was not injected");
    return *_screenFactory;
}

}  // namespace chowline
