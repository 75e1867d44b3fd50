#pragma once
// A popup screen whose content (the first VerticalLayout of its subtree) slides up from below the
// screen over 0.5 s when shown and back down off it when closed, in place of the default grow and
// shrink. Show and close it with ShowPopup and ClosePopup as any screen.
#include <functional>

#include "engine/core/Transform.h"
#include "game/ui/ScreenLayout.h"

namespace chowline {

class VerticalPopup : public ScreenLayout {
public:
    ~VerticalPopup() override = 0;  // abstract: a base for popup screens

protected:
    // BeforeShowAnimation(), the content placed at (0, -screen height, 0), its local y tweened to 0.
    void DoShowPopup(std::function<void()> complete) override;
    // BeforeHideAnimation(), the content placed at (0, 0, 0), its local y tweened to -screen height.
    void DoHidePopup(std::function<void()> complete) override;
    virtual void BeforeShowAnimation() {}
    virtual void BeforeHideAnimation() {}

private:
    // The sliding content, looked up afresh on every use (inactive included). std::logic_error
    // when the popup has no VerticalLayout.
    engine::Transform& _layout() const;
};

}  // namespace chowline
