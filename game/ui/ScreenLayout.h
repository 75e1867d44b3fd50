#pragma once
// The base of every screen (and, through its subclasses, of every application and game-loop state).
// It collects the buttons and widgets of its whole subtree, finds them by type, shows and hides the
// screen, pops it up and closes it with overridable animations, and keeps the child screens it
// created, which close with it.
//
// A screen template's root object carries the screen's class; the factory copies it inactive and
// the container calls Construct on it. A subclass that needs more collaborators declares its own
// `Construct` with CHOWLINE_INJECT(ScreenLayout, &MyScreen::Construct): the container calls this
// base's Construct first, so the subclass does not pass the factory on.
//
//   class PauseState : public ScreenLayout {
//       void OnShow() override { OnButtonClick<ContinueGameButton>([this] { Hide(); }); }
//   };
//   auto& popup = CreateScreen<RatePopup>(NestingType::AsLayout);
//   popup.ShowPopup();      // grows in over 0.1 s, then OnShow()
//   popup.ClosePopup();     // shrinks over 0.1 s, then CloseScreen()
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/di/Container.h"
#include "game/app/SequenceSearchError.h"
#include "game/ui/GameButton.h"
#include "game/ui/NestingType.h"
#include "game/ui/ScreenFactory.h"
#include "game/ui/Widget.h"

namespace chowline {

class ScreenLayout : public engine::Component, public engine::di::Injectable {
public:
    using NestingType = chowline::NestingType;

    ScreenLayout();
    ~ScreenLayout() override = 0;  // abstract: only subclasses are screens

    CHOWLINE_INJECT(engine::di::Injectable, &ScreenLayout::Construct)
    // Stores the factory, collects every GameButton and Widget of the subtree (inactive included,
    // hierarchy order) and renames the object to ClassName().
    void Construct(ScreenFactory& screenFactory);

    // Activates the object, then OnShow().
    void Show();
    // RemoveAllListeners(), deactivates the object, then OnHide().
    void Hide();
    // Activates the object and plays DoShowPopup; OnShow() runs when it has finished.
    void ShowPopup();
    // Plays DoHidePopup, visible meanwhile; CloseScreen() runs when it has finished.
    void ClosePopup();
    // For good: closes the children (last first), removes the listeners, deactivates, OnHide(),
    // raises Closed, OnCloseScreen(), and destroys the object at the end of the frame.
    void CloseScreen();

    // Raised by CloseScreen with the closing screen; always holds a shared do-nothing handler.
    engine::Event<ScreenLayout&> Closed;

    // The class's simple name, without namespaces ("PauseState"); the object is renamed to it.
    virtual std::string ClassName() const;

    // What Construct collected, and the children created and not yet closed, in creation order.
    const std::vector<engine::Ref<GameButton>>& buttons() const { return _buttons; }
    const std::vector<engine::Ref<Widget>>& widgets() const { return _widgets; }
    const std::vector<engine::Ref<ScreenLayout>>& childs() const { return _childs; }

protected:
    // A new child screen from the factory, not shown: first under the screen root with AsWindow,
    // last with AsLayout. It leaves `childs()` when it closes, however it is closed.
    template <class T>
    T& CreateScreen(NestingType type);
    // CloseScreen() on every child, the last created first.
    void CloseAllChildren();

    // The first collected button that is a T; false and null when there is none.
    template <class T>
    bool TryGetButton(T*& button) const;
    // The first collected widget that is a T; false and null when the screen has no widgets at
    // all. SequenceSearchError when it has widgets but none is a T.
    template <class T>
    bool TryGetWidget(T*& widget) const;
    // Adds `listener` to the first T (GameButton::AddListener) and returns it; null, adding
    // nothing, when there is none.
    template <class T>
    T* OnButtonClick(std::function<void()> listener);
    // GameButton::RemoveAllListeners on every button, then Widget::Destroy on every widget.
    void RemoveAllListeners();

    // A frame routine that waits 0.25 s of game time, then calls `complete` (if set). Start it
    // with AppExtensions::PlayCoroutine.
    static engine::Routine Await(std::function<void()> complete);

    // The popup animations: scale set to 0.1 and tweened to 1 over 0.1 s, and set to 1 and
    // tweened to 0.1; `complete` (if set) runs when the tween completes.
    virtual void DoShowPopup(std::function<void()> complete);
    virtual void DoHidePopup(std::function<void()> complete);
    virtual void OnCloseScreen() {}
    virtual void OnShow() {}
    virtual void OnHide() {}

private:
    void OnChildClosed(ScreenLayout& screen);
    ScreenFactory& Factory() const;

    std::vector<engine::Ref<ScreenLayout>> _childs;
    std::vector<engine::EventToken> _childTokens;  // this screen's handler on each child's Closed
    std::vector<engine::Ref<Widget>> _widgets;
    std::vector<engine::Ref<GameButton>> _buttons;
    ScreenFactory* _screenFactory = nullptr;  // shared, owned by the container
};

template <class T>
T& ScreenLayout::CreateScreen(NestingType type) {
    T& screen = Factory().template Create<T>();
    if (type == NestingType::AsWindow) screen.transform().SetAsFirstSibling();
    ScreenLayout& child = screen;
    _childs.emplace_back(child);
    // A handle, not `this`: a child may outlive a parent that was destroyed without closing.
    _childTokens.push_back(
        child.Closed.Subscribe([self = engine::Ref<ScreenLayout>(this)](ScreenLayout& closed) {
            if (ScreenLayout* parent = self.Get()) parent->OnChildClosed(closed);
        }));
    return screen;
}

template <class T>
bool ScreenLayout::TryGetButton(T*& button) const {
    static_assert(std::is_base_of_v<GameButton, T>);
    button = nullptr;
    for (const auto& entry : _buttons) {
        if (auto* found = dynamic_cast<T*>(entry.Get())) {
            button = found;
            return true;
        }
    }
    return false;
}

template <class T>
bool ScreenLayout::TryGetWidget(T*& widget) const {
    static_assert(std::is_base_of_v<Widget, T>);
    widget = nullptr;
    if (_widgets.empty()) return false;
    for (const auto& entry : _widgets) {
        if (auto* found = dynamic_cast<T*>(entry.Get())) {
            widget = found;
            return true;
        }
    }
    throw SequenceSearchError();
}

template <class T>
T* ScreenLayout::OnButtonClick(std::function<void()> listener) {
    T* button = nullptr;
    if (!TryGetButton(button)) return nullptr;
    button->AddListener(std::move(listener));
    return button;
}

}  // namespace chowline
