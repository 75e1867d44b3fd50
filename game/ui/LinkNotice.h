#pragma once
// A short message on the pause menu when a link could not be opened (the device has no browser or
// mail program for it, or the address was refused): shown at once, held for a few seconds, then
// faded out. It listens to the platform while its menu is on screen, so a failure that the
// desktop's opener reports a moment after the click is shown too.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

namespace engine {
class Platform;
}

namespace chowline {

class LinkNotice : public engine::Component {
public:
    static constexpr float FadeTime = 0.4f;

    void OnEnable() override;
    void OnDisable() override;

    // Shows `_text`, holds it for `_showTime` seconds, then fades it out; again from the start when
    // it is already showing.
    void Show();
    // Whether the message can be seen (fading included).
    bool IsShowing() const;

    // Authored: the message, the label that shows it and the group that fades it with its plate.
    std::string _text = "No browser or mail app could open this link";
    engine::Ref<engine::ui::Label> _label;
    engine::Ref<engine::ui::CanvasGroup> _group;
    float _showTime = 3.f;

private:
    void Hide();

    engine::Platform* _platform = nullptr;  // subscribed to while enabled
    engine::EventToken _token = 0;
    engine::tween::Sequence _sequence;
};

}  // namespace chowline
